// The statements of the budget queries, exactly as the service expects them.
#pragma once

namespace treasury_client {

// Takes the code prefix, batch ID and year, in that order. The columns pjbry, pjbgy and pxmzc give
// the change of the final amount against the split amount: 250 against 200 gives 25%, 0 against
// 200 gives -100%. Two zeros or nulls give 0%, and a zero or null split amount alone gives 100%,
// which also avoids a division by zero. The left join keeps final rows without a split row. Each
// literal percent sign is doubled because the text goes through Format.
inline constexpr const char* kYSYESql =
    "select  \ttz.\"G_ID\", \ttz.\"RWID\", \ttz.\"YSYEAR\", \ttz.\"ORGID\",  \tt_r1.\"STDNAME\" \"ORGNAME\", \r\n"
    "         t_r1.\"STDCODE\" \"ORGCODE\", \ttz.\"YSPCID\", tz.\"TZCOUNT\", \tt_r2.\"STDNAME\" \"YSPCNAME\",\r\n"
    "        \tt_r2.\"STDCODE\" \"YSPCCODE\", \ttz.\"KMID\",\tt_r3.\"STDNAME\" \"KMNAME\",  \r\n"
    "       \tt_r3.\"STDCODE\" \"KMCODE\",\ttz.\"ORGJBRY\", \ttz.\"ORGJBGY\", \ttz.\"ORGXMZC\",  \r\n"
    "       \ttz.\"JBRY\",\ttz.\"JBGY\",\ttz.\"XMZC\",\ttz.\"SJBT\", \ttz.\"ZJLY\", \ttz.\"ZJXZID\", \r\n"
    "       \tt_r4.\"STDNAME\" \"ZJXZNAME\", \tt_r4.\"STDCODE\" \"ZJXZCODE\", \ttz.\"XMID\",\tt_r6.\"STDNAME\" \"XMNAME\",\r\n"
    "       \tt_r6.\"STDCODE\" \"XMCODE\",\tt_r6.\"MCID\" \"HZMCID\", \ttz.\"CFITEMCODE\", \ttz.\"BY1\", \r\n"
    "       \ttz.\"BY2\",\r\n"
    "        (case when(nvl(cf.jbry,0)= 0 and nvl(tz.jbry,0)= 0) then '0' when nvl(cf.jbry,0)= 0 then '100' else to_char(round((nvl(tz.jbry,0)/cf.jbry - 1)*100,2)) end) || '%%' pjbry, \r\n"
    "        (case when(nvl(cf.jbgy,0)= 0 and nvl(tz.jbgy,0)= 0) then '0' when nvl(cf.jbgy,0)= 0 then '100' else to_char(round((nvl(tz.jbgy,0)/cf.jbgy - 1)*100,2)) end) || '%%' pjbgy, \r\n"
    "        (case when(nvl(cf.xmzc,0)= 0 and nvl(tz.xmzc,0)= 0) then '0' when nvl(cf.xmzc,0)= 0 then '100' else to_char(round((nvl(tz.xmzc,0)/cf.xmzc - 1)*100,2)) end) || '%%' pxmzc \r\n"
    "from \t\"YS_YSYE\" tz \r\n"
    "     \tleft join \"SYS_ORGUNIT\" t_r1 on t_r1.\"RWID\" = tz.\"ORGID\"  \r\n"
    "     \tleft join \"JC_YSPC\" t_r2 on t_r2.\"RWID\" = tz.\"YSPCID\" \r\n"
    "     \tleft join \"JC_YSKM\" t_r3 on t_r3.\"RWID\" = tz.\"KMID\" \r\n"
    "     \tleft join \"JC_ZJXZ\" t_r4 on t_r4.\"RWID\" = tz.\"ZJXZID\" \r\n"
    "     \tleft join \"JC_YSXM\" t_r6 on t_r6.\"RWID\" = tz.\"XMID\" \r\n"
    "     \tleft join ys_yscfdetail cf on cf.ysyear = tz.ysyear and cf.yspcid = tz.yspcid  and cf.zjxzid = tz.zjxzid \r\n"
    "              and cf.kmid = tz.kmid and cf.orgid = tz.orgid and (cf.xmid = tz.xmid or (cf.xmid is null and tz.xmid is null)) and cf.cfitemcode = tz.cfitemcode \r\n"
    "where\tt_r1.StdCode like '%s%%' and tz.YSPCID = %d and tz.YSYear = %d ";

// Joins the split rows of one batch with the adjustments whose CFCount does not exceed the given
// number, so 2 also brings in adjustment 1. Each half takes seven values: ZJXZID, year, batch or
// adjustment number, unit, KMID and XMID twice. An XMID of 0 also selects rows where the column is
// null, which a plain comparison would miss. Union, unlike union all, folds rows that are equal in
// all selected columns into one.
inline constexpr const char* kYSYEMXSql =
    "Select  ye.DataSourceType,ye.ZJXZID,ZJXZ.StdName ZJXZName, \r\n"
    "       ye.OrgID,Org.StdCode OrgCode,Org.StdName OrgName, \r\n"
    "       ye.KMID,KM.StdCode KMCode,KM.StdName KMName,\r\n"
    "       ye.XMID,XM.StdCode XMCode,XM.StdName XMName,\r\n"
    "       ye.JBRY,ye.JBGY,ye.XMZC ,ye.DownKnownDate\r\n"
    "From (Select (Select StdName From jc_yspc Where rwid = yspcid) DataSourceType, ZJXZID,OrgID,KMID,XMID,JBRY,JBGY,XMZC,DownKnownDate  From YS_YSCFDetail \r\n"
    "Where ZJXZID = %d and YSYear = %d and YSPCID = %d and OrgID = %d and KMID = %d and (xmid = %d or (%d = 0 and ((xmid is null) or (xmid =0))))\r\n"
    "Union  \r\n"
    "Select ('第'||To_Char(CFCount)||'次调整') DataSourceType,   ZJXZID,OrgID,KMID,XMID,JBRY,JBGY,XMZC,DownKnownDate  From YS_YSTZDetail \r\n"
    "Where ZJXZID = %d and YSYear = %d and CFCount <= %d  and OrgID = %d and KMID = %d and (xmid = %d or (%d = 0 and ((xmid is null) or (xmid =0))))\r\n"
    "Order by DataSourceType desc) ye \r\n"
    "       left join jc_zjxz zjxz on ye.zjxzid = zjxz.rwid \r\n"
    "       left join sys_orgunit org on ye.orgid = org.rwid \r\n"
    "       left join jc_yskm km on ye.kmid = km.rwid \r\n"
    "       left join jc_ysxm xm on ye.xmid = xm.rwid ";

// The only placeholder is the table name. A row reads "已下达" when DownKnown equals the absolute
// level minus one, except that level 1 needs 1: level 3 needs 2, level -2 needs 1. A null in
// either column makes the test fail and gives "未下达". Both labels carry trailing blanks, which code
// comparing them must allow for. The aliases cf, org and xm are used by the where clauses and by
// Conditions, so they must keep their names.
inline constexpr const char* kCFMX_S =
    "Select (case when (((Org.\"LEVEL\" < 1) or (Org.\"LEVEL\" > 1))  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((Org.\"LEVEL\" = 1) and (DownKnown = 1))  then '已下达      ' else '未下达      ' end ) DownKnown, \r\n"
    "       cf.ZJXZID,ZJXZ.StdName ZJXZName, \r\n"
    "       cf.OrgID,Org.StdCode OrgCode,Org.StdName OrgName, \r\n"
    "       cf.KMID,KM.StdCode KMCode,KM.StdName KMName,\r\n"
    "       cf.XMID,XM.StdCode XMCode,XM.StdName XMName,\r\n"
    "       cf.YSSLZJ,cf.JBRY,cf.JBGY,cf.XMZC,cf.SZC, cf.downknowndate\r\n"
    "From %s cf \r\n"
    "       left join jc_zjxz zjxz on cf.zjxzid = zjxz.rwid \r\n"
    "       left join sys_orgunit org on cf.orgid = org.rwid \r\n"
    "       left join jc_yskm km on cf.kmid = km.rwid \r\n"
    "       left join jc_ysxm xm on cf.xmid = xm.rwid ";

// Values are year, batch, queried unit, then the login unit twice. Rows of another unit are shown
// whatever their state, while the login unit's own rows appear only once issued. With login unit
// 7, a query for unit 9 lists all its matching rows, but one for unit 7 leaves out those not yet
// issued. The outer brackets around the "or" matter because further conditions are appended with
// "and".
inline constexpr const char* kCFMX_W1 =
    "Where cf.YsYear = %d and cf.YSPCID = %d and cf.OrgID = %d and \r\n"
    "\t( (cf.orgid <> %d) or ((cf.orgid = %d) and (((Org.\"LEVEL\" <> 1)  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((Org.\"LEVEL\" = 1) and (DownKnown = 1))) ))";

// The counterpart of kCFMX_W1 for the adjustment table: the second value is compared with CFCount.
// The order of values is the same, and a change to the login rule belongs in both.
inline constexpr const char* kCFMX_W2 =
    "Where cf.YsYear = %d and cf.CFCount = %d and cf.OrgID = %d and \r\n"
    "\t( (cf.orgid <> %d) or ((cf.orgid = %d) and (((Org.\"LEVEL\" <> 1)  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((Org.\"LEVEL\" = 1) and (DownKnown = 1)))) )";

// Checks whether units have passed on their amounts in full. Part gl sums the issued rows per
// unit, part mx those of the child units per parent, each by ZJXZID and KMID. A parent amount of
// 100 against children of 60 and 40 gives "已完成"; 60 and 30, or no child rows, give "未完成". The four
// sums are judged separately. Table, year, batch and code are passed once for each part. The word
// yspcid may stand only in the two filters, since the adjustment query renames each occurrence to
// CFCount.
inline constexpr const char* kCFInvalidSql =
    "Select cf.*,\r\n"
    "    org.rwid orgid,org.stdname orgname,org.stdcode orgcode,\r\n"
    "    org.orgmanager,org.HrManager,org.HrSoftManager,Org.OrgAddress,Org.OrgTel,Org.OrgPostalCode,org.OrgEmail\r\n"
    "From (\r\n"
    "Select orgguid,\r\n"
    "       xz.rwid zjxzid,xz.stdname zjxzname,xz.stdcode zjxzcode,\r\n"
    "       km.rwid kmid,km.stdname kmname,km.stdcode kmcode,\r\n"
    "       slover,jbryover,jbgyover,xmzcover \r\n"
    "From \r\n"
    " ( \r\n"
    "    Select gl.orgguid,gl.zjxzid,gl.kmid, \r\n"
    "    (Case when gl.sl=mx.sl then '已完成      ' else '未完成      ' end) slover,\r\n"
    "    (Case when gl.jbry=mx.jbry then '已完成      ' else '未完成      ' end) jbryover,\r\n"
    "    (Case when gl.jbgy=mx.jbgy then '已完成      ' else '未完成      ' end) jbgyover,\r\n"
    "    (Case when gl.xmzc=mx.xmzc then '已完成      ' else '未完成      ' end) xmzcover \r\n"
    "    From \r\n"
    "      ( \r\n"
    "          Select  org.orgguid,cf.kmid,cf.zjxzid, \r\n"
    "                   sum(nvl(cf.ysslzj,0)) sl,\r\n"
    "                   sum(nvl(cf.JBRY,0)) jbry,\r\n"
    "                   sum(nvl(cf.JBGY,0)) jbgy,\r\n"
    "                   sum(nvl(cf.XMZC,0)) xmzc \r\n"
    "          From %s cf left join sys_orgunit org on org.rwid = cf.orgid \r\n"
    "          Where org.\"LEVEL\" > 0 and cf.YSYear = %d and cf.yspcid = %d and Org.stdcode like '%s%%' \r\n"
    "                 and ((((Org.\"LEVEL\" < 1) or (Org.\"LEVEL\" > 1))  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((Org.\"LEVEL\" = 1) and (DownKnown = 1))) \r\n"
    "          Group by zjxzid,kmid,orgguid \r\n"
    "       ) gl \r\n"
    "       left join \r\n"
    "      ( \r\n"
    "         Select org.OrgParent,cf.kmid,cf.zjxzid,\r\n"
    "                sum(nvl(cf.ysslzj,0)) sl,\r\n"
    "                sum(nvl(cf.JBRY,0)) jbry,\r\n"
    "                sum(nvl(cf.JBGY,0)) jbgy,\r\n"
    "                sum(nvl(cf.XMZC,0)) xmzc \r\n"
    "         From %s cf left join sys_orgunit org on org.rwid = cf.orgid \r\n"
    "         Where org.\"LEVEL\" <> 1 and cf.YSYear = %d and cf.yspcid = %d and Org.stdcode like '%s%%' \r\n"
    "               and ((((Org.\"LEVEL\" < 1) or (Org.\"LEVEL\" > 1))  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((Org.\"LEVEL\" = 1) and (DownKnown = 1))) \r\n"
    "         Group by zjxzid,kmid,OrgParent \r\n"
    "       ) mx \r\n"
    "       on mx.orgparent=gl.orgguid and  mx.kmid=gl.kmid and mx.zjxzid = gl.zjxzid \r\n"
    " ) cf \r\n"
    "  left join jc_zjxz xz on cf.zjxzid = xz.rwid \r\n"
    "  left join jc_yskm km on cf.kmid = km.rwid \r\n"
    ") cf left join sys_orgunit org on cf.orgguid = org.orgguid ";

// The placeholder is the table name. A DownKnown of 1 counts as issued only at level 1; a higher
// value must equal the absolute level minus one, such as 2 at level 3. The trailing blank
// separates the where clause appended to it.
inline constexpr const char* kCFInvMX_S =
    "Select (case when ((DownKnown > 1)  and (DownKnown = Abs(Org.\"LEVEL\") -1)) or ((DownKnown = 1) and (Org.\"LEVEL\" = 1))  then '已下达      ' else '未下达      ' end ) DownKnown, \r\n"
    "       cf.ZJXZID,ZJXZ.StdName ZJXZName, \r\n"
    "       cf.OrgID,Org.StdCode OrgCode,Org.StdName OrgName, \r\n"
    "       cf.KMID,KM.StdCode KMCode,KM.StdName KMName,\r\n"
    "       cf.XMID,XM.StdCode XMCode,XM.StdName XMName,\r\n"
    "       cf.ysslzj,cf.JBRY,cf.JBGY,cf.XMZC,cf.szc,cf.DownKnownDate \r\n"
    "From %s cf \r\n"
    "       left join jc_zjxz zjxz on cf.zjxzid = zjxz.rwid \r\n"
    "       left join sys_orgunit org on cf.orgid = org.rwid \r\n"
    "       left join jc_yskm km on cf.kmid = km.rwid \r\n"
    "       left join jc_ysxm xm on cf.xmid = xm.rwid ";

// Selects the chosen unit by ID and the units whose code is its code plus exactly three
// characters, as each underscore stands for one. Code 101 thus brings in 101002 but not 101002001.
// Rows not yet issued are listed too, since DownKnown is not tested here.
inline constexpr const char* kCFInvMX_W1 =
    "Where cf.YsYear = %d and cf.YSPCID = %d and (cf.orgid = %d or org.stdcode like '%s___') and cf.KMID = %d and cf.ZJXZID = %d ";

// Same values and order as kCFInvMX_W1, except that the second is the adjustment number, compared
// with CFCount.
inline constexpr const char* kCFInvMX_W2 =
    "Where cf.YsYear = %d and cf.CFCount = %d and (cf.orgid = %d or org.stdcode like '%s___') and cf.KMID = %d and cf.ZJXZID = %d ";

}  // namespace treasury_client
