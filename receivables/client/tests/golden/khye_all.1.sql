select nvl(OrgnNCBalance,0) as OrgnNCBalance,nvl(OrgnQCBalance,0) as OrgnQCBalance,nvl(OrgnBqDebit,0) as OrgnBqDebit,nvl(OrgnBqCredit,0) as OrgnBqCredit,nvl(OrgnBqBalance,0) as OrgnBqBalance,nvl(OrgnLjDebit,0) as OrgnLjDebit,nvl(OrgnLjCredit,0) as OrgnLjCredit,nvl(NtrlNCBalance,0) as NtrlNCBalance,nvl(NtrlQCBalance,0) as NtrlQCBalance,nvl(NtrlBqDebit,0) as NtrlBqDebit,nvl(NtrlBqCredit,0) as NtrlBqCredit,nvl(NtrlBqBalance,0) as NtrlBqBalance,nvl(NtrlLjDebit,0) as NtrlLjDebit,nvl(NtrlLjCredit,0) as NtrlLjCredit,nvl(OrgnNtrlNCBalance,0) as OrgnNtrlNCBalance,nvl(OrgnNtrlQCBalance,0) as OrgnNtrlQCBalance,nvl(OrgnNtrlBqBalance,0) as OrgnNtrlBqBalance,nvl(OrgnNtrlLjDebit,0) as OrgnNtrlLjDebit,nvl(OrgnNtrlLjCredit,0) as OrgnNtrlLjCredit,nvl(OrgnNtrlBqDebit,0) as OrgnNtrlBqDebit,nvl(OrgnNtrlBqCredit,0) as OrgnNtrlBqCredit,
 (nvl(OrgnNtrlQCBalance,0) + nvl(NtrlQCBalance,0)) as OrgQCHJ,
 (nvl(OrgnNtrlBqDebit,0) + nvl(NtrlBqDebit,0))as OrgBqDebitHJ,
 (nvl(OrgnNtrlBqCredit,0)+nvl(NtrlBqCredit,0)) as OrgBqCreditHJ,
 (nvl(OrgnNtrlBqBalance,0)+nvl(NtrlBqBalance,0)) as OrgnNtrlBqBalanceHJ,
 AA.KHCode,AA.KHName 
 from 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnNCBalance) as OrgnNCBalance,sum(OrgnQCBalance) as OrgnQCBalance,sum(NtrlNCBalance) as OrgnNtrlNCBalance,sum(NtrlQCBalance) as OrgnNtrlQCBalance from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)=202601
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) AA
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnBqBalance) as OrgnBqBalance,sum(OrgnLjDebit) as OrgnLjDebit,sum(OrgnLjCredit) as OrgnLjCredit,sum(NtrlBqBalance) as  OrgnNtrlBqBalance,sum(NtrlLjDebit) as OrgnNtrlLjDebit,sum(NtrlLjCredit) as OrgnNtrlLjCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)= 202603
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) BB on AA.KHCode=BB.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnBqDebit) as OrgnBqDebit,sum(OrgnBqCredit) as OrgnBqCredit,sum(NtrlBqDebit) as OrgnNtrlBqDebit,sum(NtrlBqCredit) as OrgnNtrlBqCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) CC on AA.KHCode=CC.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlNCBalance) as NtrlNCBalance,sum(NtrlQCBalance) as NtrlQCBalance from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)=202601
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) DD on AA.KHCode=DD.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlBqBalance) as NtrlBqBalance,sum(NtrlLjDebit) as NtrlLjDebit,sum(NtrlLjCredit) as NtrlLjCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)= 202603
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) EE on AA.KHCode=EE.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlBqDebit) as NtrlBqDebit,sum(NtrlBqCredit) as NtrlBqCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603
 where T2."LEVEL"<0 group by UnitID,StdCode,StdName) FF on AA.KHCode=FF.KHCode
 where 1=1  and AA.KHCode>='01' and  AA.KHCode<='0''9' order by AA.KHcode