select decode(grouping(t.JHDH),1,'合计',t.JHDH) as JHDH, sum(t.qnys) as qnys, sum(t.lj) as lj, sum(t.yiyue) as yiyue, sum(t.eryue) as eryue, sum(t.sanyue) as sanyue, sum(t.siyue) as siyue, sum(t.wuyue) as wuyue, sum(t.liuyue) as liuyue, sum(t.qiue) as qiue, sum(t.bayue) as bayue, sum(t.jiuyue) as jiuyue, sum(t.shiyue) as shiyue, sum(t.shiyiyue) as shiyiyue, sum(t.shieryue) as shieryue
  from (select a.JHDH as JHDH, sum(nvl(d.ZFJE,0)) / count(*) as qnys, sum(nvl(b.sbje,0)) as lj,
       sum(case when b.YF = 1 then nvl(b.sbje,0) else 0 end) as yiyue,
       sum(case when b.YF = 2 then nvl(b.sbje,0) else 0 end) as eryue,
       sum(case when b.YF = 3 then nvl(b.sbje,0) else 0 end) as sanyue,
       sum(case when b.YF = 4 then nvl(b.sbje,0) else 0 end) as siyue,
       sum(case when b.YF = 5 then nvl(b.sbje,0) else 0 end) as wuyue,
       sum(case when b.YF = 6 then nvl(b.sbje,0) else 0 end) as liuyue,
       sum(case when b.YF = 7 then nvl(b.sbje,0) else 0 end) as qiue,
       sum(case when b.YF = 8 then nvl(b.sbje,0) else 0 end) as bayue,
       sum(case when b.YF = 9 then nvl(b.sbje,0) else 0 end) as jiuyue,
       sum(case when b.YF = 10 then nvl(b.sbje,0) else 0 end) as shiyue,
       sum(case when b.YF = 11 then nvl(b.sbje,0) else 0 end) as shiyiyue,
       sum(case when b.YF = 12 then nvl(b.sbje,0) else 0 end) as shieryue
  from JZZF_YKJHZY a
  left join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH
  left join JC_YSZB c on c.YSZBBH = b.YSZBBH
  left join sys_orgunit org on org.orgguid = b.dwbh
  left join (select d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode as ZJXZ_DM, d0.ZFFS_DM, sum(nvl(d0.ZFJE,0)) as ZFJE
               from JZZF_ZFZBLJ d0 inner join jc_zjxz zj on zj.RwID = d0.ZJXZID
              group by d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode, d0.ZFFS_DM) d
    on d.DWBH = b.DWBH and d.ND = b.ND and d.YSZBBH = b.YSZBBH and d.ZJXZ_DM = b.ZJXZ_DM
   and d.ZFFS_DM = b.ZFFS_DM
 where b.nd = '2026' and org.RWID = 1
   and c.YSKMBH = (select YSKMBH from jc_yskm where RwID = 1)
   and b.ZFFS_DM = (select StdCode from jc_zffs where RwID = 1)
 group by a.JHDH, c.YSZBBH, b.ZFFS_DM) t
 group by rollup(t.JHDH)
 order by t.JHDH
