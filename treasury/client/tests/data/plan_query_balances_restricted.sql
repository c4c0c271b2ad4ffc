select jy.ND as ND, org.StdCode as DWBM, org.StdName as DWMC, zj.StdName as ZJXZMC,
       km.StdCode as KMBM, km.StdName as KMMC, xm.StdCode as XMBM, xm.StdName as XMMC,
       sum(case when instr(zc.StdName,'基本') > 0 and instr(zf.StdName,'直接') > 0 then nvl(jy.QVSNJYJE,0) else 0 end + case when instr(zc.StdName,'基本') > 0 and instr(zf.StdName,'授权') > 0 then nvl(jy.QVSNJYJE,0) else 0 end + case when instr(zc.StdName,'项目') > 0 and instr(zf.StdName,'直接') > 0 then nvl(jy.QVSNJYJE,0) else 0 end + case when instr(zc.StdName,'项目') > 0 and instr(zf.StdName,'授权') > 0 then nvl(jy.QVSNJYJE,0) else 0 end) as HJ,
       sum(case when instr(zc.StdName,'基本') > 0 and instr(zf.StdName,'直接') > 0 then nvl(jy.QVSNJYJE,0) else 0 end) as JBZJ,
       sum(case when instr(zc.StdName,'基本') > 0 and instr(zf.StdName,'授权') > 0 then nvl(jy.QVSNJYJE,0) else 0 end) as JBSQ,
       sum(case when instr(zc.StdName,'项目') > 0 and instr(zf.StdName,'直接') > 0 then nvl(jy.QVSNJYJE,0) else 0 end) as XMZJ,
       sum(case when instr(zc.StdName,'项目') > 0 and instr(zf.StdName,'授权') > 0 then nvl(jy.QVSNJYJE,0) else 0 end) as XMSQ
  from JZZF_QVNZJY jy
  left join sys_orgunit org on org.orgguid = jy.dwbh
  left join jc_zjxz zj on zj.StdCode = jy.zjxzdm
  left join jc_yskm km on km.StdCode = jy.yskmdm
  left join jc_zfxm xm on xm.StdCode = jy.ysxmdm
  left join jc_zffs zf on zf.StdCode = jy.zffs_dm
  left join jc_zclx zc on zc.StdCode = jy.zclxdm
 where jy.ND = '2026' and org.RWID = 1
   and zj.RwID = 8
   and xm.RwID = 3
 group by rollup((jy.ND, org.StdCode, org.StdName, zj.StdName, km.StdCode, km.StdName, xm.StdCode, xm.StdName))
 order by jy.ND, org.StdCode, km.StdCode, xm.StdCode
