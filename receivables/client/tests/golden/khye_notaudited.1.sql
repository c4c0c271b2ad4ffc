select OrgnNCBalance,OrgnQCBalance,(OrgnYS+OrgnTK) as OrgnBqDebit,OrgnSK as OrgnBqCredit,(OrgnQCBalance+OrgnYS-OrgnSK+OrgnTK) as OrgnBqBalance,(OrgnLjDebit+OrgnYS+OrgnTK) as OrgnLjDebit,(OrgnLjCredit+OrgnSK) as OrgnLjCredit,
 NtrlNCBalance,NtrlQCBalance,(NtrlYS+NtrlTK) as NtrlBqDebit,NtrlSK as NtrlBqCredit,(NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as NtrlBqBalance,(NtrlLjDebit+NtrlYS+NtrlTK) as NtrlLjDebit,(NtrlLjCredit+NtrlSK) as NtrlLjCredit,
 OrgnNtrlNCBalance,OrgnNtrlQCBalance,(OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK) as OrgnNtrlBqBalance,(OrgnNtrlLjDebit+OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlLjDebit,(OrgnNtrlLjCredit+OrgnNtrlSK) as OrgnNtrlLjCredit,(OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlBqDebit,OrgnNtrlSK as OrgnNtrlBqCredit,
 (OrgnNtrlQCBalance+NtrlQCBalance) as OrgQCHJ,(OrgnNtrlYS+OrgnNtrlTK+NtrlYS+NtrlTK) as OrgBqDebitHJ,(OrgnNtrlSK+NtrlSK) as OrgBqCreditHJ,
 (OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK+NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as OrgnNtrlBqBalanceHJ,
 AA.KHCode,AA.KHName 
 from 
(select nvl(sum(OrgnNCBalance),0) as OrgnNCBalance,nvl(sum(OrgnQCBalance),0) as OrgnQCBalance,nvl(sum(NtrlNCBalance),0) as OrgnNtrlNCBalance,nvl(sum(NtrlQCBalance),0) as OrgnNtrlQCBalance,nvl(sum(OrgnBqBalance),0) as OrgnBqBalance,nvl(sum(OrgnLjDebit),0) as OrgnLjDebit,nvl(sum(OrgnLjCredit),0) as OrgnLjCredit,nvl(sum(NtrlLjDebit),0) as OrgnNtrlLjDebit,nvl(sum(NtrlLjCredit),0) as OrgnNtrlLjCredit,UnitID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceivablesBalance T1 right join JC_KH T2 on T1.UnitID=T2.Rwid and CurrencyID<>1 and  (AccYear*100+Period)=202601 
 where T2."LEVEL"<0 group by UnitID,T2.StdCode,T2.StdName) AA
 inner join 
(select nvl(Sum(YSMoney),0) as OrgnYS,nvl(Sum(BWBYsMoney),0) as OrgnNtrlYS,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceAcco1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) BB on AA.KHCode=BB.KHCode
 inner join 
(select nvl(Sum(ALLSKMoney),0) as OrgnSK,nvl(Sum(BWBALLSKMoney),0) as OrgnNtrlSK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_GatheringBill1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) CC on AA.KHCode=CC.KHCode
 inner join 
(select nvl(sum(TKMoney), 0) as OrgnTK,nvl(sum(BWBTKMoney),0) as OrgnNtrlTK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_TK1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID<>1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) DD on AA.KHCode=DD.KHCode
 inner join 
(select nvl(sum(NtrlNCBalance),0) as NtrlNCBalance,nvl(sum(NtrlQCBalance),0) as NtrlQCBalance,nvl(sum(NtrlBqBalance),0) as NtrlBqBalance,nvl(sum(NtrlLjDebit),0) as NtrlLjDebit,nvl(sum(NtrlLjCredit),0) as NtrlLjCredit,UnitID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceivablesBalance T1 right join JC_KH T2 on T1.UnitID=T2.Rwid and CurrencyID=1 and  (AccYear*100+Period)=202601 
 where T2."LEVEL"<0 group by UnitID,T2.StdCode,T2.StdName) EE on AA.KHCode=EE.KHCode
 inner join 
(select nvl(Sum(YSMoney),0) as NtrlYS,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_ReceAcco1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) FF on AA.KHCode=FF.KHCode
 inner join 
(select nvl(Sum(ALLSKMoney),0) as NtrlSK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_GatheringBill1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) GG on AA.KHCode=GG.KHCode
 inner join 
(select nvl(sum(TKMoney), 0) as NtrlTK,KHID as UnitID,T2.StdCode as KHCode,T2.StdName as KHName from YS_TK1 T1 right join JC_KH T2 on T1.KHID=T2.Rwid and CurrencyID=1 and  ( (AccYear*100+AccPeriod)>=202601 and (AccYear*100+AccPeriod)<=202603  and IsInit=0) 
 where T2."LEVEL"<0 group by KHID,T2.StdCode,T2.StdName) HH on AA.KHCode=HH.KHCode
 where 1=1  and AA.KHCode>='01' and  AA.KHCode<='0''9' order by AA.KHcode