select t.ZCLX_DM, decode(grouping(t.ZCLX_DM),1,'合计',decode(grouping(t.KMBM),1,t.ZCLX_DM,t.KMMC)) as KMMC,
       t.KMBM, t.XMBM, t.XMMC, sum(t.ysjezj) as ysjezj, sum(t.ysjesq) as ysjesq, sum(t.ysjehj) as ysjehj, sum(t.bypfjezj) as bypfjezj, sum(t.bypfjesq) as bypfjesq, sum(t.bypfjehj) as bypfjehj, sum(t.ljpfjezj) as ljpfjezj, sum(t.ljpfjesq) as ljpfjesq, sum(t.ljpfjehj) as ljpfjehj,
       sum(t.ysjezj) - sum(t.ljpfjezj) as syedzj, sum(t.ysjesq) - sum(t.ljpfjesq) as syedsq, sum(t.ysjehj) - sum(t.ljpfjehj) as syedhj
  from (select zc.StdName as ZCLX_DM, rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC, sum(case when zf.StdName = '财政直接支付' then nvl(a.zfje,0) else 0 end) as ysjezj, sum(case when zf.StdName = '财政授权支付' then nvl(a.zfje,0) else 0 end) as ysjesq, sum(nvl(a.zfje,0)) as ysjehj, 0 as bypfjezj, 0 as bypfjesq, 0 as bypfjehj, 0 as ljpfjezj, 0 as ljpfjesq, 0 as ljpfjehj
  from JZZF_ZFZBLJ a inner join JC_YSZB b on b.YSZBBH = a.YSZBBH
  left join sys_orgunit org on org.orgguid = a.dwbh
  left join jc_zffs zf on zf.StdCode = a.ZFFS_DM
  left join jc_zclx zc on zc.StdCode = b.zclx_dm
  left join jc_yskm km on km.yskmbh = b.yskmbh
  left join jc_ysxm xm on xm.ysxmbh = b.ysxmbh
 where a.ND = '2026' and org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
 group by zc.StdName, km.StdCode, km.StdName, xm.StdCode, xm.StdName
 union all
select zc.StdName as ZCLX_DM, rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC, 0 as ysjezj, 0 as ysjesq, 0 as ysjehj, sum(case when zf.StdName = '财政直接支付' then nvl(b.sbje,0) else 0 end) as bypfjezj, sum(case when zf.StdName = '财政授权支付' then nvl(b.sbje,0) else 0 end) as bypfjesq, sum(nvl(b.sbje,0)) as bypfjehj, 0 as ljpfjezj, 0 as ljpfjesq, 0 as ljpfjehj
  from JZZF_YKJHZY a inner join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH
  left join JC_YSZB c on c.YSZBBH = b.YSZBBH
  left join sys_orgunit org on org.orgguid = b.dwbh
  left join jc_zffs zf on zf.StdCode = b.ZFFS_DM
  left join jc_zclx zc on zc.StdCode = c.zclx_dm
  left join jc_yskm km on km.yskmbh = c.yskmbh
  left join jc_ysxm xm on xm.ysxmbh = c.ysxmbh
 where a.jhzt_dm = '05' and b.ND = '2026' and b.YF = 10 and org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
 group by zc.StdName, km.StdCode, km.StdName, xm.StdCode, xm.StdName
 union all
select zc.StdName as ZCLX_DM, rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC, 0 as ysjezj, 0 as ysjesq, 0 as ysjehj, 0 as bypfjezj, 0 as bypfjesq, 0 as bypfjehj, sum(case when zf.StdName = '财政直接支付' then nvl(b.sbje,0) else 0 end) as ljpfjezj, sum(case when zf.StdName = '财政授权支付' then nvl(b.sbje,0) else 0 end) as ljpfjesq, sum(nvl(b.sbje,0)) as ljpfjehj
  from JZZF_YKJHZY a inner join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH
  left join JC_YSZB c on c.YSZBBH = b.YSZBBH
  left join sys_orgunit org on org.orgguid = b.dwbh
  left join jc_zffs zf on zf.StdCode = b.ZFFS_DM
  left join jc_zclx zc on zc.StdCode = c.zclx_dm
  left join jc_yskm km on km.yskmbh = c.yskmbh
  left join jc_ysxm xm on xm.ysxmbh = c.ysxmbh
 where a.jhzt_dm = '05' and b.ND = '2026' and b.YF < 10 and org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
 group by zc.StdName, km.StdCode, km.StdName, xm.StdCode, xm.StdName) t
 group by rollup(t.ZCLX_DM, (t.KMBM, t.KMMC, t.XMBM, t.XMMC))
 order by t.ZCLX_DM, t.KMBM, t.XMBM
