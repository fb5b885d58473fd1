# Collects the .cpp files of the given folders (relative to the repository root),
# leaving out the program's main().
function(vh_collect_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${VH_ROOT}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(REMOVE_ITEM sources ${VH_ROOT}/app/main.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vh_add_layer(<target> <folder> <libraries below...>): a static library of one folder's sources.
function(vh_add_layer target folder)
  vh_collect_sources(sources ${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${VH_ROOT})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# Adds every sub-folder of <folder> that has a CMakeLists.txt.
function(vh_add_subfolders folder)
  file(GLOB children LIST_DIRECTORIES true ${VH_ROOT}/${folder}/*)
  # Folders added on their own before (tests/support) are left out.
  get_property(added DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT child IN_LIST added)
      get_filename_component(name ${child} NAME)
      add_subdirectory(${child} ${PROJECT_BINARY_DIR}/${folder}/${name})
    endif()
  endforeach()
endfunction()
