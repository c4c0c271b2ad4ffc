 select H.RwID, H.BillTag, H.BillCode, H.BillDate, H.StdName,
 H.CatalogID, C.StdCode CatalogCode, C.StdName CatalogName,
 H.GBID, GB.StdCode GBCode, GB.StdName GBName,
 H.BuildDate, H.SrcID, S.StdCode SrcCode, S.StdName SrcName,
 H.PlaceID, P.StdCode PlaceCode, H.cfdd PlaceName, H.BMID, B.StdCode BMCode, B.StdName BMName, H.ZhiYuanID ZYID, ZY.StdCode ZYCode, ZY.StdName ZYName,
 JZLX.StdCode JZLXCode, JZLX.StdName JZLXName,
 H.OrgnValue,
 H.UseState, U.EnumValue UseStateName, H.DPRCTState, DS.EnumValue DPRCTStateName,
 H.Remark, H.OrgID from GD_AssetCard_H H
  left outer join JC_AssetCatalog C on C.RwID=H.CatalogID
  left outer join JC_GBM1048584 GB on GB.RwID = H.GBID
  left outer join JC_AssetSrc S on S.RwID = H.SrcID
  left outer join JC_AssetPlace P on P.RwID= H.PlaceID
  left outer join JC_BM B on B.RwID = H.BMID
  left outer join JC_ZY ZY on ZY.RwID = H.ZhiYuanID
  left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35
  left outer join JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34
  left outer join BaseData1048590 JZLX on H.JiaZhiID = JZLX.RwID
 where 1=1  and H.OrgID in (select O1.RwID from Sys_OrgUnit O1  left outer join Sys_OrgUnit O2 on O1.StdCode like O2.StdCode+'%' where O2.RwID = 1) and H.BillTag = 1  and B.StdCode like (select StdCode from JC_BM where RwID = 1)+'%' 