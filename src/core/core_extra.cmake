# Extra dependencies of the core library: giflib for writing GIF images, and the program's version
# numbers for the captions.
find_package(GIF REQUIRED)
target_link_libraries(ombrix_core PUBLIC GIF::GIF)
target_compile_definitions(ombrix_core PRIVATE
  OMBRIX_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  OMBRIX_VERSION_MINOR=${PROJECT_VERSION_MINOR})
