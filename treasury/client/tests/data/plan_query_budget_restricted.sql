select t.KMBM,
       decode(grouping(t.ZCLXMC),1,'合计',decode(grouping(t.KMBM),1,t.ZCLXMC,t.KMMC)) as KMMC,
       t.XMBM, t.XMMC, t.ZCLXDM, t.ZCLXMC,
       sum(t.YSJE) as YSJE, sum(t.ljSB) as ljSB, sum(t.YSJE) - sum(t.ljSB) as SY
  from (select rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC, rtrim(zc.StdCode) as ZCLXDM, rtrim(zc.StdName) as ZCLXMC, sum(nvl(d.ZFJE,0)) / count(*) as YSJE, 0 as ljSB
  from JZZF_YKJHZY a
  left join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH
  left join JC_YSZB c on c.YSZBBH = b.YSZBBH
  left join sys_orgunit org on org.orgguid = b.dwbh
  left join (select d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode as ZJXZ_DM, d0.ZFFS_DM, sum(nvl(d0.ZFJE,0)) as ZFJE
               from JZZF_ZFZBLJ d0 inner join jc_zjxz zj on zj.RwID = d0.ZJXZID
              group by d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode, d0.ZFFS_DM) d
    on d.DWBH = b.DWBH and d.ND = b.ND and d.YSZBBH = b.YSZBBH and d.ZJXZ_DM = b.ZJXZ_DM
   and d.ZFFS_DM = b.ZFFS_DM
  left join JC_YSKM km on km.YSKMBH = c.YSKMBH
  left join JC_YSXM xm on xm.YSXMBH = c.YSXMBH
  left join jc_zclx zc on zc.StdCode = c.zclx_dm
 where a.nd = '2026' and org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
   and a.SBLX_DM = (select StdCode from jc_sblx where RwID = 1)
   and a.JHZT_DM = (select StdCode from jc_jhzt where RwID = 1)
   and a.JHLX_DM = (select StdCode from jc_jhlx where RwID = 1)
 group by km.StdCode, km.StdName, xm.StdCode, xm.StdName, zc.StdCode, zc.StdName, c.YSZBBH, b.ZFFS_DM
 union all
select rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC, rtrim(zc.StdCode) as ZCLXDM, rtrim(zc.StdName) as ZCLXMC, 0 as YSJE, sum(nvl(b.sbje,0)) as ljSB
  from JZZF_YKJHZY a
  left join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH
  left join JC_YSZB c on c.YSZBBH = b.YSZBBH
  left join sys_orgunit org on org.orgguid = b.dwbh
  left join (select d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode as ZJXZ_DM, d0.ZFFS_DM, sum(nvl(d0.ZFJE,0)) as ZFJE
               from JZZF_ZFZBLJ d0 inner join jc_zjxz zj on zj.RwID = d0.ZJXZID
              group by d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode, d0.ZFFS_DM) d
    on d.DWBH = b.DWBH and d.ND = b.ND and d.YSZBBH = b.YSZBBH and d.ZJXZ_DM = b.ZJXZ_DM
   and d.ZFFS_DM = b.ZFFS_DM
  left join JC_YSKM km on km.YSKMBH = c.YSKMBH
  left join JC_YSXM xm on xm.YSXMBH = c.YSXMBH
  left join jc_zclx zc on zc.StdCode = c.zclx_dm
 where a.nd = '2026' and org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
   and a.SBLX_DM = (select StdCode from jc_sblx where RwID = 1)
   and a.JHZT_DM = (select StdCode from jc_jhzt where RwID = 1)
   and a.JHLX_DM = (select StdCode from jc_jhlx where RwID = 1)
   and a.JHZT_DM = '05'
 group by km.StdCode, km.StdName, xm.StdCode, xm.StdName, zc.StdCode, zc.StdName) t
 group by rollup(t.ZCLXMC, (t.KMBM, t.KMMC, t.XMBM, t.XMMC, t.ZCLXDM))
 order by t.ZCLXMC, t.KMBM, t.XMBM
