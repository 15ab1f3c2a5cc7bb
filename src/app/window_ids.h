#pragma once

// Window ids of the controls that handlers refer to. Project files, tests and
// the event table depend on these numbers: never renumber them.
enum WindowId {
    ID_SEED = 2,
    ID_SRS_LIST_ID = 3,
    ID_SRS_N = 4,
    ID_SRS_FREQUENCY = 5,
    ID_SRS_BLOCK_SAMPLING = 6,
    ID_PROJECT_ID = 7,
    ID_SRS_ADD = 7, // shares 7 with the Project ID field; only the button sends a command
    ID_THREE_P_LIST_ID = 8,
    ID_THREE_P_N = 9,
    ID_THREE_P_N3P = 12,
    ID_THREE_P_ADD = 13,
    ID_LOAD_PROJECT = 14,
    ID_SAVE_PROJECT = 15,
    ID_PAGE_LAYOUT = 16,
    ID_COLOR_TEXT = 17,
    ID_WRITING_SPACE = 18,
    ID_FONT_SIZE = 19,
    ID_OBSCURE = 20,
    ID_GENERATE_OUTPUT = 21,
    ID_OUTPUT_PATH = 22,
    ID_OUTPUT_TEXT = 23,
    ID_THREE_P_KZ = 26,
    ID_THREE_P_SUM_KPI = 27,
    ID_THREE_P_MAX_KPI = 28,
    ID_SRS_RESET = 56,
    ID_THREE_P_RESET = 57,
    ID_PROJECT_TABLE = 60,
    ID_HELP = 77,
    ID_THREE_P_VALUE_MODE = 78,
    ID_PLAN = 79,
    ID_VERIFY = 80,

    // Table menu commands (the numbers of the stock Exit, Select All and Clear).
    ID_MENU_DELETE_ROWS = 5006,
    ID_MENU_SELECT_ALL_ROWS = 5036,
    ID_MENU_CLEAR_SELECTION = 5033,

    // Controls added since; 101 and up stay clear of the numbers above.
    ID_PRINT = 101,
    ID_OPEN_DOCUMENT = 102,
    ID_PDF_PAPER = 103,
    ID_RECENT_PROJECTS = 104,
    ID_OUTPUT_LISTS = 105,
    ID_SHEET_CODE = 106,
    ID_CHECK_SHEETS = 107
};
