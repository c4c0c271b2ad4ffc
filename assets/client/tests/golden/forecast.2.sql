 select *, 24 as FCMonth, cast(0 as decimal(19,6)) as FCDPRCTValue, 0 as FCOld, cast(0 as decimal(19,6)) as FCOldAssetValue,
 	1 as FCCount, cast(0 as decimal(19,10)) as FCOldRatio, GetDate() as FCDate
 into #GD_AssetCard_H from ( select H.RwID, H.BillTag, H.BillCode,  H.StdName, H.TypeID, T.StdCode TypeCode, T.StdName TypeName, H.CatalogID, C.StdCode CatalogCode, C.StdName CatalogName,  H.SrcID, S.StdCode SrcCode, S.StdName SrcName, H.BillDate, H.BuildDate, H.UseDate,  H.PlaceID, P.StdCode PlaceCode, P.StdName PlaceName, H.BMID, B.StdCode BMCode, B.StdName BMName,  H.Spec, H.QTYUnit, H.QTY, H.Price, H.DPRCTWayID, E.EnumValue DPRCTWayName, H.OrgnValue, H.DeValue, H.ExptMonth,  H.UsedMonth, H.RMValueRate, H.RMValue, H.DPRCTRate, H.DPRCTValue, H.DPRCTTotal, H.CurrValue, H.ExptLoad, H.CmpltLoad,  H.LoadUnit, H.UseState, U.EnumValue UseStateName, H.DPRCTState, DS.EnumValue DPRCTStateName, H.Period, H.ZTYear,  H.OrgID from GD_AssetCard_H H  left outer join JC_AssetType T on T.RwID=H.TypeID  left outer join JC_AssetCatalog C on C.RwID=H.CatalogID  left outer join JC_AssetSrc S on S.RwID = H.SrcID  left outer join JC_AssetPlace P on P.RwID= H.PlaceID  left outer join JC_BM B on B.RwID = H.BMID  left outer join JC_EnumDict E on H.DPRCTWayID = E.EnumID and E.EnumFamily=38  left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35  left outer join JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34 where H.UseState<>189 and (1=0 or H.OrgID=1)) AssetCardTmp
 update #GD_AssetCard_H set
 	FCMonth = case when DPRCTValue = 0 then 0 when isnull(FCMonth,0)<= (CurrValue-RMValue)/DPRCTValue then isnull(FCMonth,0) else (CurrValue-RMValue)/DPRCTValue end
 where DPRCTState = 182
 update #GD_AssetCard_H set
 	DPRCTTotal = DPRCTTotal + DPRCTValue*FCMonth, CurrValue = CurrValue-DPRCTValue*FCMonth, FCDPRCTValue=DPRCTValue*FCMonth
 where DPRCTState = 182
 update #GD_AssetCard_H set
 	FCOld = 1, FCOldAssetValue = OrgnValue, DPRCTState=184
 where (DPRCTState = 182) and (CurrValue<=RMValue)
 update #GD_AssetCard_H set
 	FCOldRatio = isnull(FCOldAssetValue,0)*100/(select sum(isnull(OrgnValue,0)) from #GD_AssetCard_H)
 select * from #GD_AssetCard_H where DPRCTState <> 183