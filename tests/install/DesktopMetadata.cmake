# Validates the desktop entry and the AppStream metainfo of the package extracted into ROOT, with
# the validators desktops and software centres use. Without one of them, it says it is skipped.
cmake_minimum_required(VERSION 3.25)
set(entry ${ROOT}/usr/share/applications/org.quoril.Quoril.desktop)
set(metainfo ${ROOT}/usr/share/metainfo/org.quoril.Quoril.metainfo.xml)
foreach(file ${entry} ${metainfo})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()

find_program(desktopFileValidate desktop-file-validate)
find_program(appstreamcli appstreamcli)
if(NOT desktopFileValidate OR NOT appstreamcli)
  message("skipped: desktop-file-validate (desktop-file-utils) or appstreamcli (appstream) is not installed")
  return()
endif()

execute_process(COMMAND ${desktopFileValidate} ${entry}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# It reports errors and warnings alike with exit code 0 for warnings only; both fail here.
if(NOT result EQUAL 0 OR output MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate ${entry}:\n${output}")
endif()
execute_process(COMMAND ${appstreamcli} validate --no-net --no-color ${metainfo}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate ${metainfo}:\n${output}")
endif()
