/* What a window of another program shows, asked of Windows itself: the
 * scripts that drive Marlowen under Wine see only the pixels of its windows
 * through X, since Wine draws a window's controls into one X window.
 *
 *   window_probe show TITLE
 *       The window's selected tab ("tab INDEX "TEXT""), the control with the
 *       keyboard ("focus ID CLASS "TEXT""), then every control shown on
 *       screen ("shown ID CLASS "TEXT"", and " checked" after a chosen
 *       radio button or check box).
 *   window_probe where TITLE ID [TEXT]
 *       "X Y": the screen point at the centre of the shown control with that
 *       id (and that text), for a click; ID "any" with a TEXT finds the
 *       control by its text alone.
 *
 * TITLE is a top-level window's whole title, or its beginning followed by
 * "*". Texts are printed in UTF-8; the exit status is 1 when there is no
 * such window or control, 2 for a wrong command line.
 */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static wchar_t wanted_title[512];
static int title_is_prefix;
static HWND found_window;

static void print_utf8(const wchar_t* text) {
    char buffer[4096];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
    if (n <= 0)
        buffer[0] = 0;
    /* One line per control: a line break in a label is shown as "\n". */
    for (char* c = buffer; *c; ++c) {
        if (*c == '\r')
            continue;
        if (*c == '\n')
            fputs("\\n", stdout);
        else
            putchar(*c);
    }
}

static void window_text(HWND window, wchar_t* text, int size) {
    DWORD_PTR length = 0;
    text[0] = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG,
                             2000, &length))
        text[0] = 0;
    text[size - 1] = 0;
}

static BOOL CALLBACK match_top(HWND window, LPARAM unused) {
    (void)unused;
    wchar_t title[512];
    if (!IsWindowVisible(window) || !GetWindowTextW(window, title, 512))
        return TRUE;
    size_t n = wcslen(wanted_title);
    if (title_is_prefix ? wcsncmp(title, wanted_title, n) == 0 : wcscmp(title, wanted_title) == 0) {
        found_window = window;
        return FALSE;
    }
    return TRUE;
}

static HWND find_top(const char* title) {
    MultiByteToWideChar(CP_UTF8, 0, title, -1, wanted_title, 512);
    size_t n = wcslen(wanted_title);
    title_is_prefix = n > 0 && wanted_title[n - 1] == L'*';
    if (title_is_prefix)
        wanted_title[n - 1] = 0;
    found_window = NULL;
    EnumWindows(match_top, 0);
    return found_window;
}

/* The text of tab `index` of a tab control in another process: the item and
 * its text buffer must lie in that process's memory. */
static int tab_text(HWND tabs, int index, wchar_t* text, int size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(tabs, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 process_id);
    if (!process)
        return 0;
    SIZE_T bytes = sizeof(TCITEMW) + (SIZE_T)size * sizeof(wchar_t);
    char* remote = VirtualAllocEx(process, NULL, bytes, MEM_COMMIT, PAGE_READWRITE);
    int ok = 0;
    if (remote) {
        TCITEMW item;
        memset(&item, 0, sizeof item);
        item.mask = TCIF_TEXT;
        item.pszText = (wchar_t*)(remote + sizeof(TCITEMW));
        item.cchTextMax = size;
        if (WriteProcessMemory(process, remote, &item, sizeof item, NULL) &&
            SendMessageW(tabs, TCM_GETITEMW, (WPARAM)index, (LPARAM)remote) &&
            ReadProcessMemory(process, remote + sizeof(TCITEMW), text,
                              (SIZE_T)size * sizeof(wchar_t), NULL)) {
            text[size - 1] = 0;
            ok = 1;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

struct search {
    int show;
    int id;
    int any_id;
    const wchar_t* text;
    HWND tabs;
    HWND control;
};

static BOOL CALLBACK visit(HWND window, LPARAM data) {
    struct search* search = (struct search*)data;
    wchar_t class_name[128], text[1024];
    GetClassNameW(window, class_name, 128);
    /* wxWidgets registers the tab control again under a name of its own. */
    if (!search->tabs && (_wcsicmp(class_name, WC_TABCONTROLW) == 0 ||
                          wcsstr(class_name, L"SysTabCtl32") != NULL))
        search->tabs = window;
    if (!IsWindowVisible(window))
        return TRUE;
    window_text(window, text, 1024);
    int id = GetDlgCtrlID(window);
    if (search->show) {
        printf("shown %d %ls \"", id, class_name);
        print_utf8(text);
        printf("\"");
        /* A radio button or check box says whether it is chosen. */
        LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
        if (_wcsicmp(class_name, L"Button") == 0 &&
            (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_CHECKBOX ||
             type == BS_AUTOCHECKBOX) &&
            SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED)
            printf(" checked");
        printf("\n");
    } else if (!search->control && (search->any_id || id == search->id) &&
               (!search->text || wcscmp(text, search->text) == 0)) {
        search->control = window;
    }
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc < 3 || (strcmp(argv[1], "show") != 0 && strcmp(argv[1], "where") != 0) ||
        (strcmp(argv[1], "where") == 0 && argc < 4)) {
        fprintf(stderr, "usage: window_probe show TITLE | window_probe where TITLE ID [TEXT]\n");
        return 2;
    }
    HWND top = find_top(argv[2]);
    if (!top) {
        fprintf(stderr, "window_probe: no window \"%s\" is shown\n", argv[2]);
        return 1;
    }
    struct search search;
    memset(&search, 0, sizeof search);
    if (strcmp(argv[1], "show") == 0) {
        /* The tab and the focus first, then the controls, found in one pass. */
        struct search tabs_only;
        memset(&tabs_only, 0, sizeof tabs_only);
        tabs_only.id = -1;
        EnumChildWindows(top, visit, (LPARAM)&tabs_only);
        if (tabs_only.tabs) {
            int selected = (int)SendMessageW(tabs_only.tabs, TCM_GETCURSEL, 0, 0);
            wchar_t text[256] = L"";
            tab_text(tabs_only.tabs, selected, text, 256);
            printf("tab %d \"", selected);
            print_utf8(text);
            printf("\"\n");
        }
        GUITHREADINFO info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(top, NULL), &info) && info.hwndFocus) {
            wchar_t class_name[128], text[1024];
            GetClassNameW(info.hwndFocus, class_name, 128);
            window_text(info.hwndFocus, text, 1024);
            printf("focus %d %ls \"", GetDlgCtrlID(info.hwndFocus), class_name);
            print_utf8(text);
            printf("\"\n");
        }
        search.show = 1;
        EnumChildWindows(top, visit, (LPARAM)&search);
        return 0;
    }
    wchar_t text[1024];
    search.any_id = strcmp(argv[3], "any") == 0;
    search.id = atoi(argv[3]);
    if (argc > 4) {
        MultiByteToWideChar(CP_UTF8, 0, argv[4], -1, text, 1024);
        search.text = text;
    }
    EnumChildWindows(top, visit, (LPARAM)&search);
    if (!search.control) {
        fprintf(stderr, "window_probe: \"%s\" shows no control %s\n", argv[2], argv[3]);
        return 1;
    }
    RECT rect;
    GetWindowRect(search.control, &rect);
    printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return 0;
}
