# Two shells on one database file saving bills at once: each waits for the
# other's writes, neither fails, and every bill of both is stored whole.
#   cmake -DSHELL=<k8shell> -DWORK=<folder> -P two_writers.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db ${WORK}/shared.db)
set(bills 25)
foreach(who A B)
  set(script "bill sample\nbill open 9901\n")
  foreach(i RANGE 1 ${bills})
    string(APPEND script "exec 新增\nbill set BillCode ${who}-${i}\nexec 增行\nbill set 1 Kind 办公\nbill set 1 Amount 2\n"
           "exec 增行\nbill set 2 Kind 差旅\nbill set 2 Amount 3\nexec 保存\nbill show\nexpect 状态=浏览\n")
  endforeach()
  file(WRITE ${WORK}/${who}.k8s "${script}")
endforeach()
# The file exists with its tables before the two start.
execute_process(COMMAND ${SHELL} --database ${db} -c "bill sample" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "k8shell could not make the database: ${out}${err}")
endif()
execute_process(
  COMMAND sh -c "\"$0\" --database \"$1\" --script \"$2/A.k8s\" >\"$2/A.log\" 2>&1 & a=$!; \
\"$0\" --database \"$1\" --script \"$2/B.k8s\" >\"$2/B.log\" 2>&1; b=$?; wait $a; a=$?; echo \"$a $b\""
          ${SHELL} ${db} ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE codes ERROR_VARIABLE err)
file(READ ${WORK}/A.log a)
file(READ ${WORK}/B.log b)
if(NOT rc EQUAL 0 OR NOT codes MATCHES "^0 0")
  message(FATAL_ERROR "a shell failed (${codes}${err}):\n--- A\n${a}\n--- B\n${b}")
endif()
execute_process(COMMAND ${SHELL} --database ${db}
                -c "sql select count(*) as heads, (select count(*) from BD_SampleItem) as lines, (select sum(Total) from BD_SampleHead) as total from BD_SampleHead"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
math(EXPR heads "2 * ${bills}")
math(EXPR lines "4 * ${bills}")
math(EXPR total "10 * ${bills}")
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n${heads} +${lines} +${total}")
  message(FATAL_ERROR "the two shells' bills are not all stored whole: ${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
