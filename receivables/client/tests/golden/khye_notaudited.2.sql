select OrgnNCBalance,OrgnQCBalance,(OrgnYS+OrgnTK) as OrgnBqDebit,OrgnSK as OrgnBqCredit,(OrgnQCBalance+OrgnYS-OrgnSK+OrgnTK) as OrgnBqBalance,(OrgnLjDebit+OrgnYS+OrgnTK) as OrgnLjDebit,(OrgnLjCredit+OrgnSK) as OrgnLjCredit,
 NtrlNCBalance,NtrlQCBalance,(NtrlYS+NtrlTK) as NtrlBqDebit,NtrlSK as NtrlBqCredit,(NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as NtrlBqBalance,(NtrlLjDebit+NtrlYS+NtrlTK) as NtrlLjDebit,(NtrlLjCredit+NtrlSK) as NtrlLjCredit,
 OrgnNtrlNCBalance,OrgnNtrlQCBalance,(OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK) as OrgnNtrlBqBalance,(OrgnNtrlLjDebit+OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlLjDebit,(OrgnNtrlLjCredit+OrgnNtrlSK) as OrgnNtrlLjCredit,(OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlBqDebit,OrgnNtrlSK as OrgnNtrlBqCredit,
 (OrgnNtrlQCBalance+NtrlQCBalance) as OrgQCHJ,(OrgnNtrlYS+OrgnNtrlTK+NtrlYS+NtrlTK) as OrgBqDebitHJ,(OrgnNtrlSK+NtrlSK) as OrgBqCreditHJ,
 (OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK+NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as OrgnNtrlBqBalanceHJ,
 AA.KHCode,AA.KHName 
 from 
--外币余额
(select isnull(sum(OrgnNCBalance),0) as OrgnNCBalance,isnull(sum(OrgnQCBalance),0) as OrgnQCBalance,isnull(sum(NtrlNCBalance),0) as OrgnNtrlNCBalance,isnull(sum(NtrlQCBalance),0) as OrgnNtrlQCBalance,isnull(sum(OrgnBqBalance),0) as OrgnBqBalance,isnull(sum(OrgnLjDebit),0) as OrgnLjDebit,isnull(sum(OrgnLjCredit),0) as OrgnLjCredit,isnull(sum(NtrlLjDebit),0) as OrgnNtrlLjDebit,isnull(sum(NtrlLjCredit),0) as OrgnNtrlLjCredit,UnitID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceivablesBalance T1 right join JC_KH T2 on T1.UnitID=T2.Rwid and CurrencyID<>1 and  (AccYear*100+Period)=202601 
 where T2.Level<0 group by UnitID,T2.StdCode,T2.StdName) AA
 inner join 
--外币应收
(select isnull(Sum(YSMoney),0) as OrgnYS,isnull(Sum(BWBYsMoney),0) as OrgnNtrlYS,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceAcco1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) BB on AA.KHCode=BB.KHCode
 inner join 
--外币收款
(select isnull(Sum(ALLSKMoney),0) as OrgnSK,isnull(Sum(BWBALLSKMoney),0) as OrgnNtrlSK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_GatheringBill1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) CC on AA.KHCode=CC.KHCode
 inner join 
--外币退款
(select isnull(sum(TKMoney), 0) as OrgnTK,isnull(sum(BWBTKMoney),0) as OrgnNtrlTK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_TK1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) DD on AA.KHCode=DD.KHCode
 inner join 
--本位币余额
(select isnull(sum(NtrlNCBalance),0) as NtrlNCBalance,isnull(sum(NtrlQCBalance),0) as NtrlQCBalance,isnull(sum(NtrlBqBalance),0) as NtrlBqBalance,isnull(sum(NtrlLjDebit),0) as NtrlLjDebit,isnull(sum(NtrlLjCredit),0) as NtrlLjCredit,UnitID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceivablesBalance T1 right join JC_KH T2 on T1.UnitID=T2.Rwid and CurrencyID=1 and  (AccYear*100+Period)=202601 
 where T2.Level<0 group by UnitID,T2.StdCode,T2.StdName) EE on AA.KHCode=EE.KHCode
 inner join 
--本位币应收
(select isnull(Sum(YSMoney),0) as NtrlYS,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceAcco1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) FF on AA.KHCode=FF.KHCode
 inner join 
--本位币收款
(select isnull(Sum(ALLSKMoney),0) as NtrlSK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_GatheringBill1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) GG on AA.KHCode=GG.KHCode
 inner join 
--本位币退款
(select isnull(sum(TKMoney), 0) as NtrlTK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_TK1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2.Level<0 group by KHID,T2.StdCode,T2.StdName) HH on AA.KHCode=HH.KHCode
 where 1=1  and AA.KHCode>='01' and  AA.KHCode<='0''9' order by AA.KHcode