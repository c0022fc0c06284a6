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
    target_link_libraries(${target} PRIVATE ${KR_LINK} kr_framework kr_juce)
endfunction()

# kr_add_product_library(<name>)
#
# The product library kr_<name>: every .cpp below the product folder except the
# plug-in entry file PluginEntry.cpp. Tests in tests/products/<name> link it.
function(kr_add_product_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/PluginEntry\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(kr_${name} STATIC ${sources})
    target_include_directories(kr_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(kr_${name} PUBLIC kr_framework)
    target_compile_options(kr_${name} PRIVATE -Wall -Wextra)
endfunction()
