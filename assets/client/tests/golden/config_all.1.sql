 select * from (select * from GD_AssetCard_H) temp
 where RwID in
 (
   select I.ChildCardID
   from GD_AssetCard_H H
   inner join GD_AssetCard_I I on H.RwID=I.MstrID
   inner join GD_AssertConfig_I T on I.ChildCardID = T.ChildCardID
   where 1=1  and T.CardStateCode <> 1801 and H.RwID = 1 and H.BillCode like '张%' and H.StdName like '%楼%'
 )