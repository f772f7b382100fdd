# The fuzz targets: NAME_fuzz.cpp here, its seeds in tests/fuzz-corpus/NAME/. A new target is one
# more name on this list.
set(velkora_fuzz_targets
    xlsx
    xls
    xls_compound
    xml
    text
    project
    settings
    measured
)
