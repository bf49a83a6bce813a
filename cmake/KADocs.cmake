# The docs target: the HTML reference of the framework and the pack, made by Doxygen from the headers'
# comments, with docs/guide.md as its first page. It fails on any Doxygen warning and on a public class
# without its one-line description.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_EXECUTABLE)
  return()
endif()
set(KA_DOCS_OUTPUT ${CMAKE_BINARY_DIR}/docs)
set(KA_DOCS_FILTER "sed -f ${CMAKE_SOURCE_DIR}/docs/comment-filter.sed")
configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${KA_DOCS_OUTPUT}/Doxyfile @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KA_DOCS_OUTPUT}/html ${KA_DOCS_OUTPUT}/xml
  COMMAND ${DOXYGEN_EXECUTABLE} ${KA_DOCS_OUTPUT}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -DDOCS=${KA_DOCS_OUTPUT} -P ${CMAKE_SOURCE_DIR}/docs/CheckDocs.cmake
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Building the reference in ${KA_DOCS_OUTPUT}/html"
  VERBATIM)
