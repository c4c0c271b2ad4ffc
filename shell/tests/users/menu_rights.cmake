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
file(REMOVE_RECURSE ${WORK})
