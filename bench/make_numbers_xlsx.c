/* Writes the benchmark workbook: a header row and ROWS rows of COLUMNS measured-looking numbers
 * (full double precision, or rounded to DECIMALS places when given).
 * Usage: make_numbers_xlsx OUTPUT.xlsx [ROWS] [COLUMNS] [DECIMALS] */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: make_numbers_xlsx OUTPUT.xlsx [ROWS] [COLUMNS] [DECIMALS]\n");
        return 2;
    }
    const long rows = argc > 2 ? atol(argv[2]) : 100000;
    const int columns = argc > 3 ? atoi(argv[3]) : 10;
    const double scale = argc > 4 ? pow(10.0, atoi(argv[4])) : 0.0;
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
    lxw_workbook* book = workbook_new_opt(argv[1], &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, NULL);
    char header[32];
    for (int c = 0; c < columns; ++c) {
        snprintf(header, sizeof header, "x%d", c + 1);
        worksheet_write_string(sheet, 0, (lxw_col_t)c, header, NULL);
    }
    srand(1);
    for (long r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) {
            double value = sin(r * 0.001 * (c + 1)) * 100.0 + (double)rand() / RAND_MAX;
            if (scale > 0.0) value = round(value * scale) / scale;
            worksheet_write_number(sheet, (lxw_row_t)r, (lxw_col_t)c, value, NULL);
        }
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
