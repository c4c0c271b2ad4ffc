# A menu entry guarded by a right opens only for a person who has it: a
# user without it is refused naming the right; granted by its name, the
# entry opens.
#   cmake -DSHELL=<k8shell> -DWORK=<folder> -P menu_rights.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/rights.db)
set(boss_pw "boss-pass-2026")
set(clerk_pw "clerk-pass-2026")
function(run expect_rc expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${expect_text}" at)
  if(NOT rc EQUAL expect_rc OR at EQUAL -1)
    message(FATAL_ERROR "${ARGN}\nexpected exit ${expect_rc} and “${expect_text}”, got ${rc}:\n${out}${err}")
  endif()
endfunction()
run(0 "已安装 assets" ${SHELL} --database ${db} -c "setup assets")
# The first user is the administrator; the clerk is added by the administrator.
run(0 "boss" K8_NEW_PASSWORD=${boss_pw} ${SHELL} users --database ${db} add boss)
run(0 "clerk" K8_PASSWORD=${boss_pw} K8_NEW_PASSWORD=${clerk_pw} ${SHELL} users --database ${db} --user boss add clerk)
run(1 "没有权限“资产类别”，不能打开；请系统管理员授予这项权限。"
    K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "navigate 资产类别")
# Every other road to the same window asks the same right: the table's
# maintenance list (by name or caption), the frame by its class identifier.
foreach(road "maintain JC_AssetType" "maintain 资产类别")
  run(1 "没有权限“资产类别”，不能打开；请系统管理员授予这项权限。"
      K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "${road}")
endforeach()
foreach(road "maintain 组织机构" "maintain Sys_OrgUnit" "open 0x12760011")
  run(1 "没有权限“组织机构”，不能打开；请系统管理员授予这项权限。"
      K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "${road}")
endforeach()
# A right that is not the entry's own opens nothing more.
run(0 "资产变动·确认" K8_PASSWORD=${boss_pw} ${SHELL} users --database ${db} --user boss grant clerk 资产变动·确认)
run(1 "没有权限“资产类别”"
    K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "navigate 资产类别")
run(0 "资产类别" K8_PASSWORD=${boss_pw} ${SHELL} users --database ${db} --user boss grant clerk 资产类别)
run(0 "已打开“资产类别”"
    K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "navigate 资产类别")
run(0 "已打开“资产类别”的维护列表"
    K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15 -c "maintain JC_AssetType")
# The administrator holds every right.
run(0 "已打开“资产变动”"
    K8_PASSWORD=${boss_pw} ${SHELL} --database ${db} --user boss --date 2026-03-15 -c "navigate 资产变动")
# Two modules' entries of one caption ask two rights, each named by the
# module: the bare caption grants neither and names both; the menu path
# grants the one it names, and the other is refused by its own name.
run(0 "已安装" ${SHELL} --database ${db} -c "setup payables")
run(0 "已安装" ${SHELL} --database ${db} -c "setup receivables")
set(boss K8_PASSWORD=${boss_pw} ${SHELL} users --database ${db} --user boss)
set(clerk K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user clerk --date 2026-03-15)
run(1 "名为“审核”的权限不止一项：应付管理/审核、应收管理/审核；请用其中一个名称。" ${boss} grant clerk 审核)
run(0 "已把权限“应收管理/审核”授予“clerk”" ${boss} grant clerk 应收管理/单据处理/审核)
run(1 "没有权限“应付管理/审核”，不能打开“审核”；请系统管理员授予这项权限。" ${clerk} -c "navigate 应付管理/审核")
run(0 "应收管理/审核" ${boss} list)
# An entry that registers another entry's number asks a right of its own.
run(0 "已把权限“客户余额”授予“clerk”" ${boss} grant clerk 客户余额)
run(1 "没有权限“票据查询”，不能打开；请系统管理员授予这项权限。" ${clerk} -c "navigate 票据查询")
# The options and the shell's own changes are not a clerk's.
run(1 "没有权限“应付系统选项”，不能打开；请系统管理员授予这项权限。" ${clerk} -c "options 应付系统选项")
run(1 "用户“clerk”没有“系统管理员”权限，不能安装模块。" ${clerk} -c "setup all")
# A role is made on purpose, never by a mistyped name.
run(1 "没有名为“出纳”的角色；还没有角色。建立新角色：k8shell users grant --new-role 出纳 <权限>。"
    K8_NEW_PASSWORD=${clerk_pw} ${boss} add cashier --role 出纳)
run(1 "没有名为“clrk”的用户或角色" ${boss} grant clrk 资产类别)
run(0 "已把权限“资产类别”授予新角色“出纳”" ${boss} grant --new-role 出纳 资产类别)
run(1 "“clerk”已经是用户，不能再建立为新角色" ${boss} grant --new-role clerk 资产类别)
run(0 "已增加用户“cashier”" K8_NEW_PASSWORD=${clerk_pw} ${boss} add cashier --role 出纳)
run(1 "没有名为“出纳员”的角色；已有的角色：出纳。" K8_NEW_PASSWORD=${clerk_pw} ${boss} add teller --role 出纳员)
run(0 "已打开“资产类别”" K8_PASSWORD=${clerk_pw} ${SHELL} --database ${db} --user cashier --date 2026-03-15
    -c "navigate 资产类别")
file(REMOVE_RECURSE ${WORK})
