# kr_add_plugin(<target> PRODUCT_NAME <name> PLUGIN_CODE <code> VERSION <x.y.z>
#               LINK <libraries...> SOURCES <files...> [OPTIONS <juce_add_plugin options...>])
#
# One plug-in in VST3, VST2 and Standalone. The plug-in target holds only the
# file with createPluginFilter(); processors and editors live in the linked
# product library, and JUCE itself comes precompiled from kr_juce.
function(kr_add_plugin target)
    cmake_parse_arguments(KR "" "PRODUCT_NAME;PLUGIN_CODE;VERSION" "LINK;SOURCES;OPTIONS" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${KR_PRODUCT_NAME}"
        PLUGIN_NAME "${KR_PRODUCT_NAME}"
        VERSION "${KR_VERSION}"
        COMPANY_NAME "Kestrune"
        COMPANY_WEBSITE "https://kestrune.example"
        BUNDLE_ID "com.Kestrune.${KR_PRODUCT_NAME}"
        PLUGIN_MANUFACTURER_CODE KSTR
        PLUGIN_CODE "${KR_PLUGIN_CODE}"
        FORMATS VST3 VST Standalone
        COPY_PLUGIN_AFTER_BUILD FALSE
        ${KR_OPTIONS})

    target_sources(${target} PRIVATE ${KR_SOURCES})

    # The product's editor hands its version and file name to the title bar
    # (the version display and its update check).
    foreach(lib IN LISTS KR_LINK)
        if(TARGET ${lib})
            target_compile_definitions(${lib} PRIVATE
                KR_PRODUCT_VERSION="${KR_VERSION}"
                KR_PLUGIN_FILE_NAME="${KR_PRODUCT_NAME}")
        endif()
    endforeach()
    set_source_files_properties(${KR_SOURCES} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
    target_link_libraries(${target} PRIVATE ${KR_LINK} kr_framework kr_juce)

    # Every format's binary carries the plug-in's name (KR_<Name>.so, not
    # libKR_<Name>.so): programs, settings and the file lock are named after
    # the binary, so all formats of one product share them.
    if(TARGET ${target}_VST)
        set_target_properties(${target}_VST PROPERTIES PREFIX "")
        # The VST2 target compiles only JUCE's wrapper over the free VST2 header,
        # which uses the header's deprecated names and carries #warning notes.
        target_compile_options(${target}_VST PRIVATE -Wno-deprecated-declarations -Wno-cpp)
    endif()

    # The stand-alone program is ours: our entry point, which quits on SIGTERM
    # as on the close button (saving the state) instead of dying, and our
    # application with a window without JUCE's options button, whose audio
    # settings open from the title bar. Both flags only concern JUCE's
    # stand-alone wrapper source, which only this target compiles.
    if(TARGET ${target}_Standalone)
        set(entry ${PROJECT_SOURCE_DIR}/framework/standalone/StandaloneEntry.cpp)
        target_sources(${target}_Standalone PRIVATE ${entry})
        set_source_files_properties(${entry} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
        target_compile_definitions(${target}_Standalone PRIVATE
            JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1
            JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
    endif()
endfunction()

# kr_add_product_library(<name>)
#
# The product library kr_<name>: every .cpp below the product folder except the
# plug-in entry file PluginEntry.cpp. Tests in tests/products/<name> link it.
# Its headers are included product-qualified (<bassoria/engine/SynthEngine.h>):
# the products folder is the include root, never the product's own folder, so
# <dsp/...>, <gui/...> and the like only ever mean the framework's folders.
function(kr_add_product_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/PluginEntry\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(kr_${name} STATIC ${sources})
    target_include_directories(kr_${name} PUBLIC ${CMAKE_SOURCE_DIR}/products)
    target_link_libraries(kr_${name} PUBLIC kr_framework)
    target_compile_options(kr_${name} PRIVATE -Wall -Wextra)
endfunction()

# kr_add_factory_content(<product library>
#                        NAMESPACE <namespace> HEADER <header.h> ZIP <archive.zip>
#                        ZIP_ROOT <folder> [ZIP_FOLDER <subfolder, default Factory>]
#                        [FILES <further files to embed...>])
#
# The factory programs stay XML files in the repository. At build time every
# .xml below <ZIP_ROOT>/<ZIP_FOLDER> is packed into <archive.zip> (entries
# <ZIP_FOLDER>/<category>/<name>.xml, as the programs folder holds them), and
# the archive and the further files are embedded as byte arrays <name>_<ext>
# with sizes <name>_<ext>Size (one extra 0 byte, so texts read as C strings) in
# a small library linked into the product library. Changing, adding or removing
# a program rebuilds both.
function(kr_add_factory_content library)
    cmake_parse_arguments(KR "" "NAMESPACE;HEADER;ZIP;ZIP_ROOT;ZIP_FOLDER" "FILES" ${ARGN})
    if(NOT KR_ZIP_FOLDER)
        set(KR_ZIP_FOLDER Factory)
    endif()

    file(GLOB_RECURSE programs CONFIGURE_DEPENDS ${KR_ZIP_ROOT}/${KR_ZIP_FOLDER}/*.xml)
    list(SORT programs)
    set(zip ${CMAKE_CURRENT_BINARY_DIR}/${KR_ZIP})

    # The archive holds the program files only (no folder entries).
    set(entries)
    foreach(program IN LISTS programs)
        file(RELATIVE_PATH entry ${KR_ZIP_ROOT} ${program})
        list(APPEND entries ${entry})
    endforeach()

    # A file that changes only when the list of programs does, so a removed or
    # renamed program also rebuilds the archive.
    string(REPLACE ";" "\n" program_list "${programs}")
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${library}_factory_programs.txt CONTENT "${program_list}\n")

    add_custom_command(
        OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${entries}
        WORKING_DIRECTORY ${KR_ZIP_ROOT}
        DEPENDS ${programs} ${CMAKE_CURRENT_BINARY_DIR}/${library}_factory_programs.txt
        COMMENT "Packing the factory programs of ${library}"
        VERBATIM)

    set(data_dir ${CMAKE_CURRENT_BINARY_DIR}/${library}_factory_data)
    set(data_files ${KR_FILES} ${zip})
    string(REPLACE ";" "|" data_arg "${data_files}")
    get_filename_component(header_stem ${KR_HEADER} NAME_WE)
    add_custom_command(
        OUTPUT ${data_dir}/${header_stem}.cpp ${data_dir}/${KR_HEADER}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${data_dir}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT_CPP=${data_dir}/${header_stem}.cpp -DOUTPUT_H=${data_dir}/${KR_HEADER}
                -DHEADER_NAME=${KR_HEADER} -DNAMESPACE=${KR_NAMESPACE} -DFILES=${data_arg}
                -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
        DEPENDS ${data_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
        COMMENT "Embedding the factory content of ${library}"
        VERBATIM)

    add_library(${library}_factory STATIC ${data_dir}/${header_stem}.cpp)
    target_include_directories(${library}_factory PUBLIC ${data_dir})
    set_target_properties(${library}_factory PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${library} PUBLIC ${library}_factory)
endfunction()
