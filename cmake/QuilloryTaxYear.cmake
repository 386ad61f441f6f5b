# The tax year the program prepares forms for is the major number of the
# project's version. This generates quillory/tax_year.h, which holds it and
# every name made from it, into the build tree, and puts it on the include
# path of every target.

set(QY_TAX_YEAR ${PROJECT_VERSION_MAJOR})
math(EXPR QY_PRIOR_TAX_YEAR "${QY_TAX_YEAR} - 1")
math(EXPR QY_NEXT_TAX_YEAR "${QY_TAX_YEAR} + 1")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tax_year.h.in ${PROJECT_BINARY_DIR}/generated/quillory/tax_year.h @ONLY)
target_include_directories(qy_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
