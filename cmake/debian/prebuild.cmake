# Run by CPack on the staged tree before it is packed: what Debian's dh_strip and
# dh_compress would do. Stripping the .comment and .note sections too and compressing the
# manual pages with gzip -9n (no name or time stamp) is what Debian policy asks for.

set(stage ${CPACK_TEMPORARY_DIRECTORY})
if(NOT IS_DIRECTORY "${stage}")
  message(FATAL_ERROR "no staged tree at '${stage}'")
endif()

file(GLOB_RECURSE programs LIST_DIRECTORIES false ${stage}/*/bin/* ${stage}/*/libexec/*)
foreach(program IN LISTS programs)
  file(READ ${program} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_PIGMORA_STRIP} --remove-section=.comment
                            --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

file(GLOB_RECURSE pages LIST_DIRECTORIES false ${stage}/*/share/man/man*/*)
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${CPACK_PIGMORA_GZIP} -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
