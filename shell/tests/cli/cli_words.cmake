# Every program's command line answers in the system's words: the help text
# and each kind of error, over k8shell and its subcommands and the watch
# service; stray words are told what to write instead.
#   cmake -DSHELL=<k8shell> -DHOSTWATCH=<hostwatch> -DWORK=<folder> -P cli_words.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/cli.db)
# What the command line library says in English, none of which may show.
set(english "Usage|Options|OPTIONS|Subcommands|SUBCOMMAND|Positionals|REQUIRED| TEXT| INT|Print this|Run with|not expected"
            "|is required|allowed value|not in range|Could not|Expected|were given|At least")
string(JOIN "" english ${english})
set(failures "")
function(check expect_rc expect_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  string(FIND "${all}" "${expect_text}" at)
  set(bad "")
  if(NOT rc EQUAL expect_rc)
    set(bad "exit ${rc}, not ${expect_rc}")
  elseif(at EQUAL -1)
    set(bad "no “${expect_text}”")
  elseif(all MATCHES "(${english})")
    set(bad "English words “${CMAKE_MATCH_1}”")
  endif()
  if(bad)
    string(REPLACE ";" " " line "${ARGN}")
    set(failures "${failures}\n${line}: ${bad}:\n${all}" PARENT_SCOPE)
  endif()
endfunction()

# k8shell: help, stray words (shell commands belong after -c), unknown
# options, a missing value, values out of their range.
check(0 "用法：" ${SHELL} --help)
check(0 "显示这段用法说明并退出" ${SHELL} --help)
check(2 "多出了参数“setup all”" ${SHELL} -d ${db} setup all)
check(2 "k8shell -d ${db} -c \"setup all\"" ${SHELL} -d ${db} setup all)
check(2 "没有选项 --bogus" ${SHELL} --bogus)
check(2 "选项 --database 后面缺少值" ${SHELL} -d)
check(2 "“3”不是可选的值（1、2）" ${SHELL} --sql-type 3)
check(2 "用 k8shell --help 查看用法" ${SHELL} --sql-type x)
# k8shell users: its subcommands, a missing subcommand or argument.
check(0 "子命令：" ${SHELL} users --help)
check(0 "用户名" ${SHELL} users add --help)
check(2 "缺少子命令，可用：list、rights" ${SHELL} users)
check(2 "缺少用户名（name）" ${SHELL} users -d ${db} add)
check(2 "多出了参数“extra”" ${SHELL} users -d ${db} list extra)
# k8shell serve: only options; numbers in their ranges.
check(0 "选项：" ${SHELL} serve --help)
check(2 "“70000”不在 0 至 65535 之间" ${SHELL} serve --port 70000)
check(2 "“abc”不是整数" ${SHELL} serve --idle-minutes abc)
check(2 "多出了参数“now”" ${SHELL} serve now)
# k8shell copy-db: two places, no more.
check(0 "数据库文件" ${SHELL} copy-db --help)
check(2 "缺少数据库文件（file）" ${SHELL} copy-db)
check(2 "多出了参数“c”" ${SHELL} copy-db a.db postgresql://k8@h/k8 c)
# The watch service.
check(0 "用法：" ${HOSTWATCH} --help)
check(2 "没有选项 --bogus" ${HOSTWATCH} --bogus)
check(2 "-install" ${HOSTWATCH} start)
check(2 "选项 --unit-dir" ${HOSTWATCH} --unit-dir)

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
