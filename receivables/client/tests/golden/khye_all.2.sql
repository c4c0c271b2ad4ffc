select IsNull(OrgnNCBalance,0) as OrgnNCBalance,isnull(OrgnQCBalance,0) as OrgnQCBalance,isnull(OrgnBqDebit,0) as OrgnBqDebit,isnull(OrgnBqCredit,0) as OrgnBqCredit,isnull(OrgnBqBalance,0) as OrgnBqBalance,isnull(OrgnLjDebit,0) as OrgnLjDebit,isnull(OrgnLjCredit,0) as OrgnLjCredit,isnull(NtrlNCBalance,0) as NtrlNCBalance,isnull(NtrlQCBalance,0) as NtrlQCBalance,isnull(NtrlBqDebit,0) as NtrlBqDebit,isnull(NtrlBqCredit,0) as NtrlBqCredit,isnull(NtrlBqBalance,0) as NtrlBqBalance,isnull(NtrlLjDebit,0) as NtrlLjDebit,isnull(NtrlLjCredit,0) as NtrlLjCredit,isnull(OrgnNtrlNCBalance,0) as OrgnNtrlNCBalance,isnull(OrgnNtrlQCBalance,0) as OrgnNtrlQCBalance,isnull(OrgnNtrlBqBalance,0) as OrgnNtrlBqBalance,isnull(OrgnNtrlLjDebit,0) as OrgnNtrlLjDebit,isnull(OrgnNtrlLjCredit,0) as OrgnNtrlLjCredit,isnull(OrgnNtrlBqDebit,0) as OrgnNtrlBqDebit,isnull(OrgnNtrlBqCredit,0) as OrgnNtrlBqCredit,
 (isnull(OrgnNtrlQCBalance,0) + isnull(NtrlQCBalance,0)) as OrgQCHJ,
 (isnull(OrgnNtrlBqDebit,0) + isnull(NtrlBqDebit,0))as OrgBqDebitHJ,
 (isnull(OrgnNtrlBqCredit,0)+isnull(NtrlBqCredit,0)) as OrgBqCreditHJ,
 (isnull(OrgnNtrlBqBalance,0)+isnull(NtrlBqBalance,0)) as OrgnNtrlBqBalanceHJ,
 AA.KHCode,AA.KHName 
 from 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnNCBalance) as OrgnNCBalance,sum(OrgnQCBalance) as OrgnQCBalance,sum(NtrlNCBalance) as OrgnNtrlNCBalance,sum(NtrlQCBalance) as OrgnNtrlQCBalance from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)=202601
 where T2.Level<0 group by UnitID,StdCode,StdName) AA
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnBqBalance) as OrgnBqBalance,sum(OrgnLjDebit) as OrgnLjDebit,sum(OrgnLjCredit) as OrgnLjCredit,sum(NtrlBqBalance) as  OrgnNtrlBqBalance,sum(NtrlLjDebit) as OrgnNtrlLjDebit,sum(NtrlLjCredit) as OrgnNtrlLjCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)= 202603
 where T2.Level<0 group by UnitID,StdCode,StdName) BB on AA.KHCode=BB.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(OrgnBqDebit) as OrgnBqDebit,sum(OrgnBqCredit) as OrgnBqCredit,sum(NtrlBqDebit) as OrgnNtrlBqDebit,sum(NtrlBqCredit) as OrgnNtrlBqCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID<>1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603
 where T2.Level<0 group by UnitID,StdCode,StdName) CC on AA.KHCode=CC.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlNCBalance) as NtrlNCBalance,sum(NtrlQCBalance) as NtrlQCBalance from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)=202601
 where T2.Level<0 group by UnitID,StdCode,StdName) DD on AA.KHCode=DD.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlBqBalance) as NtrlBqBalance,sum(NtrlLjDebit) as NtrlLjDebit,sum(NtrlLjCredit) as NtrlLjCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)= 202603
 where T2.Level<0 group by UnitID,StdCode,StdName) EE on AA.KHCode=EE.KHCode
 Inner join 
(select UnitID ,StdCode as KHCode,StdName as KHName,sum(NtrlBqDebit) as NtrlBqDebit,sum(NtrlBqCredit) as NtrlBqCredit from YS_ReceivablesBalance T1 
 right join JC_KH T2 on T1.UnitID=T2.Rwid  and CurrencyID=1 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603
 where T2.Level<0 group by UnitID,StdCode,StdName) FF on AA.KHCode=FF.KHCode
 where 1=1  and AA.KHCode>='01' and  AA.KHCode<='0''9' order by AA.KHcode