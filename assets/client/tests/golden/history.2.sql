 declare @CardID int
 declare @CHGCode varchar(60)
 declare @BeforeValue varchar(500)
 declare @AfterValue varchar(500)
 declare @UpdateSQL nvarchar(4000)
 declare @sColDataType int
 select * into #Card from GD_AssetCard_H where OrgID in (1)
 create table #HistErr (CardID int, ColName varchar(60), Msg nvarchar(100))
 declare Cursor_Card cursor for select RwID from #Card
 open Cursor_Card
 fetch next from Cursor_Card into @CardID
 while @@FETCH_STATUS = 0
 begin
   declare Cursor_CHG cursor for
   select CI.StdCode CHGCode, I.BeforeValue1, I.AfterValue1, CI.ColDataType
   from GD_AssetCHG_H H
   inner join GD_AssetCHG_I I on H.RwID=I.MstrID
   inner join JC_AssetCHGItm CI on I.CHGItmID=CI.RwID
   where H.CardID=@CardID and H.BillDate>'2026-03-31' and H.ConfirmFlag=1
   order by H.BillDate desc, H.RwID desc
   open Cursor_CHG
   fetch next from Cursor_CHG into @CHGCode, @BeforeValue, @AfterValue, @sColDataType
   while @@FETCH_STATUS = 0
   begin
     if not (@CHGCode in ('RwID','BillCode','StdName','QTY','Price','DPRCTWayID','OrgnValue','DeValue','ExptMonth','UsedMonth','RMValueRate','RMValue','DPRCTRate','DPRCTValue','DPRCTTotal','CurrValue','ExptLoad','CmpltLoad','DeNetValue','UseState','IsFuture','G_id','ZTYear','OrgID','ConfirmFlag','BillTag','Period','BillDate','Confirmer','ConfirmDate','BillGUID','PipeNo','CodeSerial','IsUsedAsChild','StartDate','DPRCTState','AssertAttrID','CatalogID','TypeID','TypeCode','TypeName','QTYUnit','BillStdCode','DPRCTAdjust','InitFlag','IsNewCard','IsCreatePZ','DeptID','DeptCode','DeptName','AddDate','Place','Spec','LoadUnit','ZGFlag','WeiCZ','IsUsed','RwVrsn','EndueDate','Manufactory','QingCXTZCBH'))
       insert into #HistErr (CardID, ColName, Msg) values (@CardID, @CHGCode, '不是卡片的列')
     else if (@sColDataType in (3,4,5,7,8))
     begin
       if LTRIM(@BeforeValue) = '' set @BeforeValue = '0'
       if try_convert(decimal(19,6), @BeforeValue) is null
         insert into #HistErr (CardID, ColName, Msg) values (@CardID, @CHGCode, '不是数字')
       else
       begin
         set @UpdateSQL = N'update #Card set ' + quotename(@CHGCode) + N' = try_convert(decimal(19,6), @v) where RwID = @id'
         exec sp_executesql @UpdateSQL, N'@v varchar(500), @id int', @BeforeValue, @CardID
       end
     end
     else
     begin
       set @UpdateSQL = N'update #Card set ' + quotename(@CHGCode) + N' = @v where RwID = @id'
       exec sp_executesql @UpdateSQL, N'@v varchar(500), @id int', @BeforeValue, @CardID
     end
     fetch next from Cursor_CHG into @CHGCode, @BeforeValue, @AfterValue, @sColDataType
   end
   close Cursor_CHG
   deallocate Cursor_CHG
   fetch next from Cursor_Card into @CardID
 end
 close Cursor_Card
 deallocate Cursor_Card
 select * from  (select * from #Card) temptable where 1=1 
 and BillDate<='2026-03-31'
 and BillTag=3
 and BillCode like '001%'
 and OrgID in (1)  and not (RwID in ( 
   select I.CardID from GD_AssetDec_H H
   inner join GD_AssetDec_I I on H.RwID=I.MstrID
   where H.BillDate<='2026-03-31'
   union 
   select I.CardID from GD_AssetDispose_H H
   inner join GD_AssetDispose_I I on H.RwID=I.MstrID
   where H.BillDate<='2026-03-31'
 ))
   and not (RwID in (select CardID from #HistErr))
 select E.CardID, E.ColName, E.Msg from #HistErr E