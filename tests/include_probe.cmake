# One source that includes HEADER, compiled with the include folders of a real target:
#   cmake -DCOMPILER=c++ -DFOLDERS=a|b -DHEADER=lib/draw.h -DEXPECT=compiles|refused
#         -DWORK=FOLDER -P include_probe.cmake
# "refused" passes only if the compiler stops because it cannot find HEADER, not for
# any other error. The source lies in WORK, outside the tree, so only the folders can
# supply the header.
foreach(variable COMPILER FOLDERS HEADER EXPECT WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "include_probe: -D${variable}=... missing")
  endif()
endforeach()

string(MAKE_C_IDENTIFIER "${HEADER}" name)
string(RANDOM LENGTH 8 nonce)
set(source ${WORK}/${name}_${nonce}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\nint main() { return 0; }\n")
string(REPLACE "|" ";" folders "${FOLDERS}")
set(flags -std=c++20 -fsyntax-only)
foreach(folder IN LISTS folders)
  list(APPEND flags -I${folder})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${source}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE ${source})

string(REPLACE "." "\\." header_pattern "${HEADER}")
if(EXPECT STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile with ${FOLDERS}:\n${output}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled with ${FOLDERS}: the build lets this include through")
  endif()
  if(NOT output MATCHES "${header_pattern}(: No such file or directory|' file not found)")
    message(FATAL_ERROR "\"${HEADER}\" failed for another reason than not being found:\n${output}")
  endif()
else()
  message(FATAL_ERROR "include_probe: EXPECT is compiles or refused, not ${EXPECT}")
endif()
message(STATUS "${HEADER}: ${EXPECT}")
