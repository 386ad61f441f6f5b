# Build step of the program's pictures: reads icon_table.txt, copies the
# drawing of each breeze icon it names into an SVG page of its own in the
# build tree (greyed, or with a padlock, as the table's modifier says),
# renders each page into PNG files of 16, 24, 32 and 48 pixels (so that a
# QIcon has a sharp picture at 100 %, 150 %, 200 % and 300 % scale), lists
# them in a generated menu_icons.qrc that rcc compiles into the target, and
# writes menu_icon_table.inc, the C++ form of the table, beside it. The
# program reads its pictures from its own resources only: the theme is
# needed at build time, never at run time.
#
# Build requirements: the breeze icon theme (Debian breeze-icon-theme,
# QY_ICON_THEME_DIR) and rsvg-convert (Debian librsvg2-bin). PNG files spare
# the program Qt's SVG plugins at run time.
#
# Which drawing of the theme becomes which size: breeze draws most icons
# on a 16, 22 and 32 pixel grid. 16 and 32 take their own drawing (32 falls
# back to the 16 drawing doubled); 24 takes the 22 drawing centred with one
# pixel of margin, so its lines stay on whole pixels; 48 takes the 48
# drawing or the 16 drawing tripled. An icon drawn at one size only is
# scaled from it. A change of the theme needs a new cmake run.

set(QY_ICON_THEME_DIR "/usr/share/icons/breeze" CACHE PATH
    "The breeze icon theme the program's pictures are rendered from")
set(QY_MENU_ICON_SIZES 16 24 32 48)

# _qy_icon_source(<out-file> <out-grid> <name> <size>)
# The theme file whose drawing renders best at <size> pixels, and the grid
# it is drawn on.
function(_qy_icon_source out_file out_grid name size)
  set(contexts actions status places devices apps emblems mimetypes categories preferences applets)
  if(size EQUAL 16)
    set(order 16 22 32 48 64)
  elseif(size EQUAL 24)
    set(order 22 48 32 16 64)
  elseif(size EQUAL 32)
    set(order 32 16 64 48 22)
  elseif(size EQUAL 48)
    set(order 48 16 64 32 22)
  else()
    set(order ${size} 8 16 22 32 48 64)
  endif()
  foreach(grid ${order})
    foreach(context ${contexts})
      set(candidate "${QY_ICON_THEME_DIR}/${context}/${grid}/${name}.svg")
      if(EXISTS "${candidate}")
        set(${out_file} "${candidate}" PARENT_SCOPE)
        set(${out_grid} ${grid} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  message(FATAL_ERROR "Icon \"${name}\" of resources/icons/icon_table.txt is not in ${QY_ICON_THEME_DIR}")
endfunction()

# _qy_icon_svg(<out> <name> <size> <x> <y> <extent>)
# The drawing of <name> that suits <size> pixels as an SVG element placed at
# <x>,<y> and <extent> pixels wide; a drawing on the 22 grid placed at 24
# pixels keeps its size and gets a one-pixel margin, so that its lines stay
# on whole pixels.
function(_qy_icon_svg out name size x y extent)
  _qy_icon_source(source grid "${name}" ${size})
  file(READ "${source}" text)
  string(REGEX REPLACE "<\\?xml[^>]*>" "" text "${text}")
  string(REGEX REPLACE "<!DOCTYPE[^>]*>" "" text "${text}")
  if(grid EQUAL 22 AND extent EQUAL 24)
    math(EXPR x "${x} + 1")
    math(EXPR y "${y} + 1")
    set(extent 22)
  endif()
  set(${out} "<svg x=\"${x}\" y=\"${y}\" width=\"${extent}\" height=\"${extent}\" viewBox=\"0 0 ${grid} ${grid}\">${text}</svg>" PARENT_SCOPE)
endfunction()

# _qy_write_if_changed(<file> <text>): writes <text> unless <file> holds it
# already, so that an unchanged table rebuilds nothing.
function(_qy_write_if_changed file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

# _qy_write_icon_svg(<file> <name> <modifier> <size>)
# Writes the SVG that renders picture <name> with <modifier> ("", disabled,
# locked) at <size> pixels: the theme's drawing nested in a page of that
# size, greyed and faded for disabled, with the padlock emblem on its lower
# right quarter for locked.
function(_qy_write_icon_svg file name modifier size)
  _qy_icon_svg(body "${name}" ${size} 0 0 ${size})
  if(modifier STREQUAL "disabled")
    set(body "<g filter=\"url(#qy-grey)\" opacity=\"0.45\">${body}</g>")
  elseif(modifier STREQUAL "locked")
    math(EXPR half "${size} / 2")
    _qy_icon_svg(emblem emblem-locked ${half} ${half} ${half} ${half})
    string(APPEND body "${emblem}")
  endif()
  _qy_write_if_changed("${file}"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${size}\" height=\"${size}\" viewBox=\"0 0 ${size} ${size}\"><defs><filter id=\"qy-grey\"><feColorMatrix type=\"saturate\" values=\"0\"/></filter></defs>${body}</svg>\n")
endfunction()

# _qy_cpp_string(<out> <text>): <text> as a C++ string literal.
function(_qy_cpp_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# qy_add_menu_icons(<target>)
# Renders the pictures of icon_table.txt and compiles them into <target>'s
# resources (":/menu-icons/<size>/<icon>.png"); gives <target> the include
# directory of menu_icon_table.inc.
function(qy_add_menu_icons target)
  set(table "${PROJECT_SOURCE_DIR}/resources/icons/icon_table.txt")
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/menu_icons")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")

  if(NOT IS_DIRECTORY "${QY_ICON_THEME_DIR}")
    message(FATAL_ERROR "The breeze icon theme is missing at ${QY_ICON_THEME_DIR} "
                        "(Debian package breeze-icon-theme)")
  endif()
  find_program(QY_RSVG_CONVERT rsvg-convert)
  if(NOT QY_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is missing (Debian package librsvg2-bin): "
                        "it renders the program's icons at build time")
  endif()

  file(STRINGS "${table}" lines)
  set(kinds image resource form)
  set(pictures "")
  set(resources "")
  set(seen "")
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z]+)[ \t]+([0-9]+)[ \t]+([A-Za-z0-9_-]+)(/(disabled|locked))?[ \t]+(.+)$")
      message(FATAL_ERROR "icon_table.txt: cannot read the line \"${line}\"")
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(number "${CMAKE_MATCH_2}")
    set(icon "${CMAKE_MATCH_3}")
    set(modifier "${CMAKE_MATCH_5}")
    string(STRIP "${CMAKE_MATCH_6}" meaning)
    if(NOT kind IN_LIST kinds)
      message(FATAL_ERROR "icon_table.txt: unknown kind \"${kind}\" in \"${line}\"")
    endif()
    if("${kind}:${number}" IN_LIST seen)
      message(FATAL_ERROR "icon_table.txt: ${kind} ${number} is listed twice")
    endif()
    list(APPEND seen "${kind}:${number}")
    if(modifier STREQUAL "")
      set(picture "${icon}")
    else()
      set(picture "${icon}.${modifier}")
    endif()
    list(APPEND pictures "${picture}")
    if(kind STREQUAL "resource")
      list(APPEND resources "${number}=${picture}")
    endif()
    if(modifier STREQUAL "")
      set(modifier_code "IconModifier::None")
    elseif(modifier STREQUAL "disabled")
      set(modifier_code "IconModifier::Disabled")
    else()
      set(modifier_code "IconModifier::Locked")
    endif()
    string(SUBSTRING "${kind}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${kind}" 1 -1 rest)
    _qy_cpp_string(icon_literal "${icon}")
    _qy_cpp_string(meaning_literal "${meaning}")
    string(APPEND entries
           "    {IconKind::${first}${rest}, ${number}, ${icon_literal}, ${modifier_code}, ${meaning_literal}},\n")
  endforeach()
  list(REMOVE_DUPLICATES pictures)
  list(SORT pictures)

  # One composed SVG (in the build tree) and one render command per picture
  # and size.
  set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
  foreach(picture IN LISTS pictures)
    string(REGEX MATCH "^([^.]+)(\\.(.+))?$" unused "${picture}")
    set(icon "${CMAKE_MATCH_1}")
    set(modifier "${CMAKE_MATCH_3}")
    foreach(size ${QY_MENU_ICON_SIZES})
      set(svg "${out_dir}/svg/${size}/${picture}.svg")
      set(png "${out_dir}/${size}/${picture}.png")
      _qy_write_icon_svg("${svg}" "${icon}" "${modifier}" ${size})
      add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}/${size}"
        COMMAND "${QY_RSVG_CONVERT}" -w ${size} -h ${size} -f png -o "${png}" "${svg}"
        DEPENDS "${svg}"
        COMMENT "Rendering icon ${picture} at ${size} pixels"
        VERBATIM)
      string(APPEND qrc "  <file alias=\"menu-icons/${size}/${picture}.png\">${size}/${picture}.png</file>\n")
    endforeach()
  endforeach()
  # The icon resources also answer under ":/icons/<number>/<size>.png", the
  # names platform::ui::LoadFormIcon reads.
  foreach(resource IN LISTS resources)
    string(REPLACE "=" ";" parts "${resource}")
    list(GET parts 0 number)
    list(GET parts 1 picture)
    foreach(size ${QY_MENU_ICON_SIZES})
      string(APPEND qrc "  <file alias=\"icons/${number}/${size}.png\">${size}/${picture}.png</file>\n")
    endforeach()
  endforeach()
  string(APPEND qrc "</qresource>\n</RCC>\n")

  _qy_write_if_changed("${out_dir}/menu_icons.qrc" "${qrc}")
  _qy_write_if_changed("${out_dir}/menu_icon_table.inc"
    "// Generated by resources/icons/menu_icons.cmake from icon_table.txt; do not edit.\n${entries}")

  find_package(Qt6 REQUIRED COMPONENTS Core)
  qt_add_resources(rcc_sources "${out_dir}/menu_icons.qrc")
  target_sources(${target} PRIVATE ${rcc_sources})
  target_include_directories(${target} PRIVATE "${out_dir}")
endfunction()
