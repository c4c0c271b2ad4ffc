select IsNull(OrgnNCBalance,0) as OrgnNCBalance,isnull(OrgnQCBalance,0) as OrgnQCBalance,isnull(OrgnBqDebit,0) as OrgnBqDebit,isnull(OrgnBqCredit,0) as OrgnBqCredit,isnull(OrgnBqBalance,0) as OrgnBqBalance,isnull(OrgnLjDebit,0) as OrgnLjDebit,isnull(OrgnLjCredit,0) as OrgnLjCredit,
 isnull(OrgnNtrlNCBalance,0) as NtrlNCBalance,
 isnull(OrgnNtrlQCBalance,0) as NtrlQCBalance,
 isnull(OrgnNtrlBqBalance,0) as NtrlBqBalance,
 isnull(OrgnNtrlLjDebit,0) as NtrlLjDebit,
 isnull(OrgnNtrlLjCredit,0) as NtrlLjCredit,
 isnull(OrgnNtrlBqDebit,0) as NtrlBqDebit,
 isnull(OrgnNtrlBqCredit,0) as NtrlBqCredit,
 AA.KHCode,AA.KHName,AA.HBName 
 from 
(select UnitID ,T2.StdCode as KHCode,T2.StdName as KHName, T3.StdName as HBName, CurrencyID ,sum(OrgnNCBalance) as OrgnNCBalance,sum(OrgnQCBalance) as OrgnQCBalance,sum(NtrlNCBalance) as OrgnNtrlNCBalance,sum(NtrlQCBalance) as OrgnNtrlQCBalance from YS_ReceivablesBalance T1 right join JC_KH T2  on T1.UnitID=T2.Rwid  left join JC_HB T3 on T1.CurrencyID=T3.Rwid  where  1=1   and CurrencyID=2 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603 and (AccYear*100+Period)=202601  and T2.Level<0  group by  UnitID,T2.StdCode, T2.StdName,T3.StdName, CurrencyID ) AA
 inner join 
(select UnitID ,T2.StdCode as KHCode,T2.StdName as KHName, T3.StdName as HBName, CurrencyID ,sum(OrgnBqBalance) as OrgnBqBalance,sum(OrgnLjDebit) as OrgnLjDebit,sum(OrgnLjCredit) as OrgnLjCredit,sum(NtrlBqBalance) as  OrgnNtrlBqBalance,sum(NtrlLjDebit) as OrgnNtrlLjDebit,sum(NtrlLjCredit) as OrgnNtrlLjCredit from YS_ReceivablesBalance T1 right join JC_KH T2  on T1.UnitID=T2.Rwid  left join JC_HB T3 on T1.CurrencyID=T3.Rwid  where  1=1   and CurrencyID=2 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603 and (AccYear*100+Period)= 202603  and T2.Level<0  group by  UnitID,T2.StdCode, T2.StdName,T3.StdName, CurrencyID ) BB on  AA.KHCode=BB.KHCode 
 inner join 
(select UnitID ,T2.StdCode as KHCode,T2.StdName as KHName, T3.StdName as HBName, CurrencyID ,sum(OrgnBqDebit) as OrgnBqDebit,sum(OrgnBqCredit) as OrgnBqCredit,sum(NtrlBqDebit) as OrgnNtrlBqDebit,sum(NtrlBqCredit) as OrgnNtrlBqCredit from YS_ReceivablesBalance T1 right join JC_KH T2  on T1.UnitID=T2.Rwid  left join JC_HB T3 on T1.CurrencyID=T3.Rwid  where  1=1   and CurrencyID=2 and T2.StdCode>='01' and T2.StdCode<='0''9' and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603 and (AccYear*100+Period)>=202601 and (AccYear*100+Period)<=202603  and T2.Level<0  group by  UnitID,T2.StdCode, T2.StdName,T3.StdName, CurrencyID ) CC on  AA.KHCode=CC.KHCode