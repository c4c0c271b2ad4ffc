select GRP.StdCode, substr('                                        ', 1, (Abs(GRP."LEVEL")-1)*2)||GRP.StdName StdName, sum(Dtl.OrgnValue) OrgnValue,
sum(Dtl.DeValue) DeValue, sum(Dtl.RMValue) RMValue, sum(Dtl.DPRCTValue) DPRCTValue,
sum(Dtl.CurrDPRCT) CurrDPRCT, sum(Dtl.DPRCTTotal) DPRCTTotal, sum(Dtl.CurrValue) CurrValue
from JC_AssetType GRP
left outer join
(
select
D.AssetID, D.ZTYear, D.Period, D.OrgID,
B.StdCode BMCode, B.StdName BMName,
T.StdCode TypeCode, T.StdName TypeName,
C.StdCode CatalogCode, C.StdName CatalogName,
P.StdCode PlaceCode, P.StdName PlaceName,
S.StdCode SrcCode, S.StdName SrcName,
case when DI.CardID is null then nvl(D.OrgnValue,0) else 0 end OrgnValue,
case when DI.CardID is null then nvl(D.DeValue,0) else 0 end DeValue,
case when DI.CardID is null then nvl(D.RMValue,0) else 0 end RMValue,
nvl(D.DPRCTValue,0) DPRCTValue,
nvl(D.CurrDPRCT,0) CurrDPRCT,
case when DI.CardID is null then nvl(D.DPRCTTotal,0) else 0 end DPRCTTotal,
case when DI.CardID is null then nvl(D.CurrValue,0) else 0 end CurrValue
from GD_AssetDtl D
inner join GD_AssetCard_H H on D.AssetID=H.RwID
left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join GD_AssetDec_I I on H.RwID=I.MstrID where ConfirmFlag=1) DI on D.AssetID=DI.CardID and D.ZTYear=DI.ZTYear and D.Period=DI.Period
left outer join JC_BM B on D.BMID=B.RwID
left outer join JC_AssetType T on H.TypeID=T.RwID
left outer join JC_AssetCatalog C on H.CatalogID=C.RwID
left outer join JC_AssetPlace P on D.PlaceID=P.RwID
left outer join JC_AssetSrc S on H.SrcID=S.RwID
where D.UseState<>189
) Dtl on Dtl.TypeCode like GRP.StdCode||'%'
where 1=1  and Dtl.ZTYear = 2026 and Dtl.Period=3 and abs(GRP."LEVEL")<=1 and Dtl.OrgID = 1
group by GRP.StdCode, substr('                                        ', 1, (Abs(GRP."LEVEL")-1)*2)||GRP.StdName
order by GRP.StdCode