select t.KMBM, decode(grouping(t.KMBM),1,'合计',t.KMMC) as KMMC, t.XMBM, t.XMMC,
       sum(t.kzzb) as kzzb, sum(t.ljSB) as ljSB, sum(t.hjsbs) as hjsbs, sum(t.hjkzs) as hjkzs, sum(t.YIYUESBS) as YIYUESBS, sum(t.eryuesbs) as eryuesbs, sum(t.sanyuesbs) as sanyuesbs, sum(t.siyuesbs) as siyuesbs, sum(t.wuyuesbs) as wuyuesbs, sum(t.liuyuesbs) as liuyuesbs, sum(t.qiyuesbs) as qiyuesbs, sum(t.bayuesbs) as bayuesbs, sum(t.jiuyuesbs) as jiuyuesbs, sum(t.shiyuesbs) as shiyuesbs, sum(t.shiyisbs) as shiyisbs, sum(t.shiersbs) as shiersbs, sum(t.YIYUEKZS) as YIYUEKZS, sum(t.eryueKZS) as eryueKZS, sum(t.sanyueKZS) as sanyueKZS, sum(t.siyueKZS) as siyueKZS, sum(t.wuyueKZS) as wuyueKZS, sum(t.liuyueKZS) as liuyueKZS, sum(t.qiyueKZS) as qiyueKZS, sum(t.bayueKZS) as bayueKZS, sum(t.jiuyueKZS) as jiuyueKZS, sum(t.shiyueKZS) as shiyueKZS, sum(t.shiyiKZS) as shiyiKZS, sum(t.shierKZS) as shierKZS,
       sum(t.kzzb) - sum(t.ljSB) as SY
  from (select rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM,
       rtrim(xm.StdName) as XMMC, sum(nvl(d.ZFJE,0)) / count(*) as kzzb,
       sum(nvl(b.sbje,0)) as ljSB, sum(nvl(b.sbje,0)) as hjsbs, sum(nvl(b.KZJE,0)) as hjkzs,
       sum(case when b.YF = 1 then nvl(b.sbje,0) else 0 end) as YIYUESBS,
       sum(case when b.YF = 2 then nvl(b.sbje,0) else 0 end) as eryuesbs,
       sum(case when b.YF = 3 then nvl(b.sbje,0) else 0 end) as sanyuesbs,
       sum(case when b.YF = 4 then nvl(b.sbje,0) else 0 end) as siyuesbs,
       sum(case when b.YF = 5 then nvl(b.sbje,0) else 0 end) as wuyuesbs,
       sum(case when b.YF = 6 then nvl(b.sbje,0) else 0 end) as liuyuesbs,
       sum(case when b.YF = 7 then nvl(b.sbje,0) else 0 end) as qiyuesbs,
       sum(case when b.YF = 8 then nvl(b.sbje,0) else 0 end) as bayuesbs,
       sum(case when b.YF = 9 then nvl(b.sbje,0) else 0 end) as jiuyuesbs,
       sum(case when b.YF = 10 then nvl(b.sbje,0) else 0 end) as shiyuesbs,
       sum(case when b.YF = 11 then nvl(b.sbje,0) else 0 end) as shiyisbs,
       sum(case when b.YF = 12 then nvl(b.sbje,0) else 0 end) as shiersbs,
       sum(case when b.YF = 1 then nvl(b.KZJE,0) else 0 end) as YIYUEKZS,
       sum(case when b.YF = 2 then nvl(b.KZJE,0) else 0 end) as eryueKZS,
       sum(case when b.YF = 3 then nvl(b.KZJE,0) else 0 end) as sanyueKZS,
       sum(case when b.YF = 4 then nvl(b.KZJE,0) else 0 end) as siyueKZS,
       sum(case when b.YF = 5 then nvl(b.KZJE,0) else 0 end) as wuyueKZS,
       sum(case when b.YF = 6 then nvl(b.KZJE,0) else 0 end) as liuyueKZS,
       sum(case when b.YF = 7 then nvl(b.KZJE,0) else 0 end) as qiyueKZS,
       sum(case when b.YF = 8 then nvl(b.KZJE,0) else 0 end) as bayueKZS,
       sum(case when b.YF = 9 then nvl(b.KZJE,0) else 0 end) as jiuyueKZS,
       sum(case when b.YF = 10 then nvl(b.KZJE,0) else 0 end) as shiyueKZS,
       sum(case when b.YF = 11 then nvl(b.KZJE,0) else 0 end) as shiyiKZS,
       sum(case when b.YF = 12 then nvl(b.KZJE,0) else 0 end) as shierKZS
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
 where org.RWID = 1 and (km.StdCode is not null or xm.StdCode is not null)
   and a.JHDH = 'JH1'
 group by km.StdCode, km.StdName, xm.StdCode, xm.StdName, c.YSZBBH, b.ZFFS_DM) t
 group by rollup((t.KMBM, t.KMMC, t.XMBM, t.XMMC))
 order by t.KMBM, t.XMBM
