# Embedded images and fonts, compiled into the library as JUCE binary data (CorvelleResources).

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(CORVELLE_FONT_DIR "" CACHE PATH
  "Folder that holds SourceSansPro-Regular.ttf, -It.ttf, -Bold.ttf and -BoldIt.ttf; empty fetches them from npm")
set(CORVELLE_FONT_PACKAGE "source-sans-pro@3.6.0")

# The package's file name for each face, and the name the editor knows it by.
set(CORVELLE_FONT_FACES Regular It Bold BoldIt)
set(CORVELLE_FONT_NAMES Regular Italic Bold BoldItalic)

# Unpacks the package's four TrueType faces into folder/package/TTF, fetching the package with
# npm unless an earlier configure left it in folder.
function(corvelle_unpack_font_package folder)
  string(REPLACE "@" "-" archive_name "${CORVELLE_FONT_PACKAGE}.tgz")
  set(archive "${folder}/${archive_name}")
  if(NOT EXISTS "${archive}")
    find_program(CORVELLE_NPM npm)
    if(NOT CORVELLE_NPM)
      message(FATAL_ERROR "The fonts need npm to fetch ${CORVELLE_FONT_PACKAGE}: install nodejs "
        "(scripts/setup.sh), or set CORVELLE_FONT_DIR to a folder that holds the four TTF files.")
    endif()
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND "${CORVELLE_NPM}" pack "${CORVELLE_FONT_PACKAGE}" --silent
      WORKING_DIRECTORY "${folder}"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT EXISTS "${archive}")
      message(FATAL_ERROR "Could not fetch the fonts with 'npm pack ${CORVELLE_FONT_PACKAGE}' (${result}): "
        "${errors}\nSet CORVELLE_FONT_DIR to a folder that holds the four TTF files instead.")
    endif()
  endif()
  set(members)
  foreach(face IN LISTS CORVELLE_FONT_FACES)
    list(APPEND members "package/TTF/SourceSansPro-${face}.ttf")
  endforeach()
  file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${folder}" PATTERNS ${members})
endfunction()

# Puts the four faces into folder under the editor's names and returns their paths in out_var.
# Fonts already there are kept, unless CORVELLE_FONT_DIR names where they come from.
function(corvelle_provide_fonts folder out_var)
  set(targets)
  foreach(name IN LISTS CORVELLE_FONT_NAMES)
    list(APPEND targets "${folder}/SourceSansPro${name}.ttf")
  endforeach()

  set(missing FALSE)
  foreach(target IN LISTS targets)
    if(NOT EXISTS "${target}")
      set(missing TRUE)
    endif()
  endforeach()

  if(CORVELLE_FONT_DIR)
    set(source "${CORVELLE_FONT_DIR}")
  elseif(missing)
    corvelle_unpack_font_package("${folder}/download")
    set(source "${folder}/download/package/TTF")
  else()
    set(${out_var} ${targets} PARENT_SCOPE)
    return()
  endif()

  file(MAKE_DIRECTORY "${folder}")
  foreach(face target IN ZIP_LISTS CORVELLE_FONT_FACES targets)
    set(file "${source}/SourceSansPro-${face}.ttf")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "The font ${file} is missing: ${source} must hold "
        "SourceSansPro-Regular.ttf, -It.ttf, -Bold.ttf and -BoldIt.ttf.")
    endif()
    file(COPY_FILE "${file}" "${target}" ONLY_IF_DIFFERENT)
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

corvelle_provide_fonts("${CMAKE_BINARY_DIR}/resources/fonts" CORVELLE_FONT_FILES)

# The images are drawn by resources/make_images.py into the build tree. JUCE's binary-data step
# wants its files to exist when it is configured, so a fresh build tree draws them once now;
# after that the build redraws them whenever the script changes.
set(CORVELLE_IMAGE_SCRIPT "${PROJECT_SOURCE_DIR}/resources/make_images.py")
set(CORVELLE_IMAGE_DIR "${CMAKE_BINARY_DIR}/resources/images")
set(CORVELLE_IMAGE_FILES
  LevelMeterLitStrip.png LevelMeterUnlitStrip.png ClipLitImage.png ClipUnlitImage.png
  AlertInfoIcon.png AlertQuestionIcon.png AlertWarningIcon.png AboutLogo.png)
list(TRANSFORM CORVELLE_IMAGE_FILES PREPEND "${CORVELLE_IMAGE_DIR}/")
set(CORVELLE_DRAW_IMAGES "${Python3_EXECUTABLE}" "${CORVELLE_IMAGE_SCRIPT}" "${CORVELLE_IMAGE_DIR}")

foreach(image IN LISTS CORVELLE_IMAGE_FILES)
  if(NOT EXISTS "${image}")
    execute_process(COMMAND ${CORVELLE_DRAW_IMAGES} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Drawing the editor's images failed (${result}).")
    endif()
    break()
  endif()
endforeach()

add_custom_command(OUTPUT ${CORVELLE_IMAGE_FILES}
  COMMAND ${CORVELLE_DRAW_IMAGES}
  DEPENDS "${CORVELLE_IMAGE_SCRIPT}"
  COMMENT "Drawing the editor's images"
  VERBATIM)

juce_add_binary_data(CorvelleResources
  HEADER_NAME BinaryData.h
  NAMESPACE BinaryData
  SOURCES ${CORVELLE_IMAGE_FILES} ${CORVELLE_FONT_FILES})

# JUCE's binary-data command depends on its list of files only; make it follow their contents.
add_custom_command(
  OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_CorvelleResources/JuceLibraryCode/BinaryData1.cpp"
  DEPENDS ${CORVELLE_IMAGE_FILES} ${CORVELLE_FONT_FILES}
  APPEND)

target_link_libraries(Corvelle PUBLIC CorvelleResources)

# Copies a document into the bundle's Contents/Resources after each build of the plug-in; a change
# of the document relinks the plug-in, so its copy never goes stale. A document the build makes
# needs the rule that makes it attached to a target (add_custom_target ... ALL, for example).
function(corvelle_bundle_resource file)
  get_target_property(bundle Corvelle_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
  get_filename_component(name "${file}" NAME)
  add_custom_command(TARGET Corvelle_VST3 POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle}/Contents/Resources"
    COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${bundle}/Contents/Resources/${name}"
    VERBATIM)
  set_property(TARGET Corvelle_VST3 APPEND PROPERTY LINK_DEPENDS "${file}")
endfunction()

corvelle_bundle_resource("${PROJECT_SOURCE_DIR}/resources/Acknowledgements.html")

# The help document, typeset from its groff source (tables through tbl).
find_program(CORVELLE_GROFF groff)
if(NOT CORVELLE_GROFF)
  message(FATAL_ERROR "The help document needs groff (scripts/setup.sh installs it).")
endif()
set(CORVELLE_HELP_SOURCE "${PROJECT_SOURCE_DIR}/resources/help.ms")
set(CORVELLE_HELP_PDF "${CMAKE_BINARY_DIR}/resources/Brevane_Corvelle.pdf")
add_custom_command(OUTPUT "${CORVELLE_HELP_PDF}"
  COMMAND sh -c "\"$0\" -t -ms -Tpdf -dpaper=a4 -P-pa4 \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\""
    "${CORVELLE_GROFF}" "${CORVELLE_HELP_SOURCE}" "${CORVELLE_HELP_PDF}"
  DEPENDS "${CORVELLE_HELP_SOURCE}"
  COMMENT "Typesetting the help document"
  VERBATIM)
add_custom_target(CorvelleHelp ALL DEPENDS "${CORVELLE_HELP_PDF}")
add_dependencies(Corvelle_VST3 CorvelleHelp)
corvelle_bundle_resource("${CORVELLE_HELP_PDF}")
