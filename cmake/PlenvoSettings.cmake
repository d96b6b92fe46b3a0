# The one place for the language standard, warnings and Qt safety defines; every target links it.
add_library(plenvo_settings INTERFACE)
target_compile_features(plenvo_settings INTERFACE cxx_std_20)
target_compile_options(plenvo_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${PLENVO_WERROR}>:-Werror>)
target_compile_definitions(plenvo_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING)
