# Every third-party library comes from Debian (see scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)

if(CORALIND_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CORALIND_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Platform backends: window and input, GPU, pictures and text.
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The reference GLSL front end: checks shader files when they load, GPU or not
# (its package config needs glslang-tools installed beside glslang-dev).
find_package(glslang CONFIG REQUIRED)

# Visit records.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# Regular expressions typed by people: linear-time matching, bounded memory.
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
# The TUIO receiver of touch frames decodes its OSC messages with liblo.
pkg_check_modules(LIBLO REQUIRED IMPORTED_TARGET liblo)

# Sound and video: SDL2_mixer plays, libvorbis reads and writes Ogg Vorbis,
# FFmpeg decodes and encodes video.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
