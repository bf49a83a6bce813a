# Installing the framework and the pack, so that other programs use them with find_package(KAPack)
# or pkg-config: headers under include/kapack, one library per layer, an exported CMake package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ka_libraries ka_core ka_graphics ka_platform ka_streaming ka_ui ka_backend ka_backend_start ka_testing ka_zip ka_pack)
set(ka_include ${CMAKE_INSTALL_INCLUDEDIR}/kapack)
# The headers are C++20; a program using them is compiled as such.
target_compile_features(ka_core INTERFACE cxx_std_20)
foreach(lib ${ka_libraries})
  target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${ka_include}>)
endforeach()
install(TARGETS ${ka_libraries} EXPORT KAPackTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT KAPack
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT KAPack
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT KAPack)
# The unzip library TZipMaster loads, where a program's build copies it from (KAPack::unzdll).
install(TARGETS unzdll EXPORT KAPackTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kapack COMPONENT KAPack)
install(DIRECTORY framework/ DESTINATION ${ka_include} COMPONENT KAPack FILES_MATCHING PATTERN "*.h"
  PATTERN "fuzz" EXCLUDE PATTERN "*Helpers.h" EXCLUDE)
install(DIRECTORY pack/ DESTINATION ${ka_include} COMPONENT KAPack FILES_MATCHING PATTERN "*.h" PATTERN "resources" EXCLUDE)
install(FILES cmake/KAResources.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KAPack COMPONENT KAPack)
install(EXPORT KAPackTargets NAMESPACE KAPack:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KAPack COMPONENT KAPack)

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/KAPackConfig.cmake.in [=[
@PACKAGE_INIT@
include("${CMAKE_CURRENT_LIST_DIR}/KAPackTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/KAResources.cmake")
# The pack with its windows: what a program of the pack links.
if(NOT TARGET KAPack::pack)
  add_library(KAPack::pack INTERFACE IMPORTED)
  set_target_properties(KAPack::pack PROPERTIES INTERFACE_LINK_LIBRARIES "KAPack::ka_pack;KAPack::ka_zip;KAPack::ka_backend")
endif()
]=])
configure_package_config_file(${CMAKE_CURRENT_BINARY_DIR}/KAPackConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KAPackConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KAPack)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KAPackConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KAPackConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/KAPackConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KAPack COMPONENT KAPack)

# The backends' start object is linked whole, as the CMake package does; the prefix is found from
# where the file lies, so the installed tree can be moved.
set(ka_pc_libs " -Wl,--whole-archive -lka_backend_start -Wl,--no-whole-archive")
foreach(lib ka_pack ka_zip ka_backend ka_ui ka_streaming ka_platform ka_graphics ka_core)
  string(APPEND ka_pc_libs " -l${lib}")
endforeach()
file(RELATIVE_PATH ka_pc_up /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" ka_pc_up "${ka_pc_up}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kapack.pc
"prefix=\${pcfiledir}/${ka_pc_up}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${ka_include}

Name: kapack
Description: The KA Pack components and the framework they run on
Version: ${PROJECT_VERSION}
Cflags: -std=c++20 -I\${includedir}
Libs: -L\${libdir} -Wl,-rpath,\${libdir}${ka_pc_libs}
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kapack.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT KAPack)
