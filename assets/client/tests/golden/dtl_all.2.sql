 select H.AssetID, I.BillCode, I.StdName, I.TypeID, T.StdCode TypeCode, T.StdName TypeName, I.SrcID, S.StdCode SrcCode, S.StdName SrcName, H.PlaceID, P.StdCode PlaceCode, P.StdName PlaceName, H.BMID, B.StdCode BMCode, B.StdName BMName, H.DPRCTWayID, E.EnumValue DPRCTWayName, 
 case when DI.CardID is null then H.OrgnValue else 0 end OrgnValue,  case when DI.CardID is null then H.DeValue else 0 end DeValue,  case when DI.CardID is null then H.ExptMonth else 0 end ExptMonth,  case when DI.CardID is null then H.UsedMonth else 0 end UsedMonth, H.RMValueRate,  case when DI.CardID is null then H.RMValue else 0 end RMValue, H.DPRCTRate,  case when DI.CardID is null then H.DPRCTValue else 0 end DPRCTValue, H.CurrDPRCT,  case when DI.CardID is null then H.DPRCTTotal else 0 end DPRCTTotal,  case when DI.CardID is null then H.CurrValue else 0 end CurrValue,  case when DI.CardID is null then H.ExptLoad else 0 end ExptLoad,  case when DI.CardID is null then H.CmpltLoad else 0 end CmpltLoad,  case when DI.CardID is null then H.UseState else 0 end UseState,  case when DI.CardID is null then U.EnumValue else '本期减少' end UseStateName, H.DPRCTState, DS.EnumValue DPRCTStateName, H.Period, H.ZTYear, H.OrgID
 from GD_AssetDtl H
 inner join GD_AssetCard_H I on H.AssetID = I.RwID
 left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join GD_AssetDec_I I on H.RwID=I.MstrID where ConfirmFlag=1) DI on H.AssetID=DI.CardID and H.ZTYear=DI.ZTYear and H.Period=DI.Period
 left outer join JC_AssetType T on I.TypeID = T.RwID
 left outer join JC_AssetSrc S on I.SrcID = S.RwID
 left outer join JC_AssetPlace P on H.PlaceID = P.RwID
 left outer join JC_BM B on H.BMID = B.RwID
 left outer join JC_EnumDict E on H.DPRCTWayID = E.EnumID and E.EnumFamily=38
 left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35
 left outer join JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34
 left outer join JC_AssetCatalog C on I.CatalogID = C.RwID
 where 1=1 and (H.ZTYear*100+H.Period >=202502) and (H.ZTYear*100+H.Period <=202603) and H.UseState<>189  and H.AssetID=1 and T.StdCode like '01%' and B.StdCode like '01%' and P.StdCode like '01%' and S.StdCode like '01%' and C.StdCode like '01%' and H.DPRCTWayID = 195 and H.DPRCTState = 182 and H.UseState = 185 and H.OrgID = 1