# The shell started on a database an earlier build made: it upgrades the
# file (keeping a copy beside it), opens it and runs the scenario scripts'
# queries on its rows.
#   cmake -DMAKE=<k8shell_make_database> -DSHELL=<k8shell> -DDUMP=<dump.sql>
#         -DSCRIPT=<script.k8s> -DWORK=<folder> -P earlier_database.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/old.db)
execute_process(COMMAND ${MAKE} ${db} ${DUMP} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "making the earlier database failed: ${err}")
endif()
execute_process(COMMAND ${SHELL} --database ${db} --date 2025-06-30 --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "k8shell on the earlier database failed (${rc})")
endif()
if(NOT out MATCHES "由本系统较早的版本建立，已升级：添加了 [^\n]*个列（[^\n]*YF_Yfk1.PlanFkMoney")
  message(FATAL_ERROR "the upgrade was not reported")
endif()
file(GLOB copies ${WORK}/old.db.*.bak)
list(LENGTH copies n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one copy of the earlier file beside it, found ${n}")
endif()
# Started again, the file is this build's: nothing more to add.
execute_process(COMMAND ${SHELL} --database ${db} -c quit RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "升级")
  message(FATAL_ERROR "the upgraded file was not opened as it is: ${out}${err}")
endif()
