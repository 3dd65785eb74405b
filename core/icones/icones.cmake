# Icons of the shell: gerar-icones.js copies the listed icons of @tabler/icons (web/node_modules)
# and the logos into the build folder and writes icones.qrc; rcc compiles it into tramelo_shell
# as the resource "tramelo_icones" (TFrmIcones calls Q_INIT_RESOURCE(tramelo_icones)).
find_program(NODE_EXECUTABLE node REQUIRED)

set(TRAMELO_ICONES_DIR ${CMAKE_BINARY_DIR}/icones-gerados)
set(TRAMELO_ICONES_QRC ${TRAMELO_ICONES_DIR}/icones.qrc)
set(TRAMELO_ICONES_CPP ${TRAMELO_ICONES_DIR}/qrc_tramelo_icones.cpp)
file(GLOB TRAMELO_LOGOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.svg)

add_custom_command(
  OUTPUT ${TRAMELO_ICONES_QRC}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/gerar-icones.js ${TRAMELO_ICONES_DIR}
          ${CMAKE_SOURCE_DIR}/web/node_modules
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gerar-icones.js ${CMAKE_CURRENT_LIST_DIR}/lista.txt ${TRAMELO_LOGOS}
          ${CMAKE_SOURCE_DIR}/web/package-lock.json
  COMMENT "Gerando icones")

add_custom_command(
  OUTPUT ${TRAMELO_ICONES_CPP}
  COMMAND Qt6::rcc --name tramelo_icones --output ${TRAMELO_ICONES_CPP} ${TRAMELO_ICONES_QRC}
  DEPENDS ${TRAMELO_ICONES_QRC} Qt6::rcc
  COMMENT "Compilando icones.qrc")

set_source_files_properties(${TRAMELO_ICONES_CPP} PROPERTIES
  GENERATED TRUE SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
target_sources(tramelo_shell PRIVATE ${TRAMELO_ICONES_CPP})
