// Times a program from outside, on a real X server, as a user meets it: from
// a synthetic event (XTest) to the first change of its window's pixels
// (XDamage). bench/beside_peer.py drives it. Two modes:
//
//   x_timer start QUIET_MS PROGRAM ARGS...
//       starts the program and prints, from the fork:
//       first_paint_ms settle_ms peak_rss_kib window_id
//       first_paint_ms: the first damage on a window of the program at least
//       200 by 200; settle_ms: the last damage before QUIET_MS without any.
//       The program is left running.
//   x_timer drive WINDOW_ID
//       reads commands on stdin, one a line, answers one line each:
//       click X Y             a press and release at root X Y: first_ms settle_ms
//       drag X1 Y1 X2 Y2 N    a press at the first point, N moves to the second,
//                             a release: each move's first damage, their median
//                             and the longest: median_ms worst_ms
//       move X Y              the pointer there, untimed: ok
//       quiet MS              the quiet that ends a measurement (default 300): ok
//       A step that damages nothing within 5 s answers -1.
//   x_timer find R G B
//       prints X Y of the first 8 by 8 block of the screen in that colour,
//       top down; nothing when none is.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

static Display *display;
static int damage_event, damage_error;
static int quiet_ms = 300;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The next event within ms; 0 when none came.
static int next_event(XEvent *event, double ms) {
    if (XPending(display)) return XNextEvent(display, event), 1;
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    if (poll(&fd, 1, ms < 0 ? 0 : (int)ms) <= 0) return 0;
    if (!XPending(display)) return 0;
    XNextEvent(display, event);
    return 1;
}

static int is_damage(const XEvent *event) { return event->type == damage_event + XDamageNotify; }

// From start: the first damage within timeout, then the last before quiet of none.
static void wait_damage(double start, double timeout_ms, double *first, double *settle, double quiet = quiet_ms) {
    XEvent event;
    *first = *settle = -1;
    for (;;) {
        const double left = *first < 0 ? start + timeout_ms - now_ms() : *settle + start + quiet - now_ms();
        if (left <= 0 || !next_event(&event, left)) return;
        if (!is_damage(&event)) continue;
        const double at = now_ms() - start;
        if (*first < 0) *first = at;
        *settle = at;
    }
}

static void drain(void) {
    double first, settle;
    wait_damage(now_ms(), quiet_ms, &first, &settle);
}

static long window_pid(Window window) {
    static Atom pid_atom = None;
    if (pid_atom == None) pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1)
        pid = (long)*(unsigned long *)data;
    if (data) XFree(data);
    return pid;
}

// Whether the window or one within it (a window manager's frame holds the
// program's own) belongs to the process.
static bool owned_by(Window window, long pid, int depth) {
    if (window_pid(window) == pid) return true;
    if (depth == 0) return false;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    bool owned = false;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned i = 0; i < count && !owned; ++i) owned = owned_by(children[i], pid, depth - 1);
    if (children) XFree(children);
    return owned;
}

static long peak_rss_kib(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *status = fopen(path, "r");
    long kib = -1;
    if (!status) return -1;
    while (fgets(line, sizeof line, status))
        if (!strncmp(line, "VmHWM:", 6)) kib = atol(line + 6);
    fclose(status);
    return kib;
}

static int start(int quiet, char **command) {
    quiet_ms = quiet;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const double began = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output is not ours: whoever reads ours would wait for it to end.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(command[0], command);
        _exit(127);
    }
    // Every window made at the top is watched; the program's own is known by
    // its pid once it has said it, and by its size.
    double first = -1, settle = -1;
    Window shown = None;
    XEvent event;
    while (now_ms() - began < 60000) {
        const double left = first < 0 ? 1000 : settle + began + quiet_ms - now_ms();
        if (first >= 0 && left <= 0) break;
        if (!next_event(&event, left)) {
            if (first >= 0) break;
            continue;
        }
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            continue;
        }
        if (!is_damage(&event)) continue;
        const XDamageNotifyEvent *damage = (const XDamageNotifyEvent *)&event;
        if (shown == None) {
            if (damage->geometry.width < 200 || damage->geometry.height < 200 || !owned_by(damage->drawable, pid, 2))
                continue;
            shown = damage->drawable;
        } else if (damage->drawable != shown) {
            continue;
        }
        const double at = now_ms() - began;
        if (first < 0) first = at;
        settle = at;
    }
    printf("%.1f %.1f %ld %lu\n", first, settle, peak_rss_kib(pid), (unsigned long)shown);
    return first < 0;
}

static void pointer_to(int x, int y) { XTestFakeMotionEvent(display, -1, x, y, CurrentTime), XFlush(display); }

static int compare_doubles(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static int drive(Window window) {
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        int x1, y1, x2, y2, n, ms;
        double first, settle;
        if (sscanf(line, "click %d %d", &x1, &y1) == 2) {
            pointer_to(x1, y1);
            drain();
            const double at = now_ms();
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            wait_damage(at, 5000, &first, &settle);
            printf("%.2f %.2f\n", first, settle);
        } else if (sscanf(line, "drag %d %d %d %d %d", &x1, &y1, &x2, &y2, &n) == 5 && n > 0 && n <= 4096) {
            pointer_to(x1, y1);
            drain();
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XFlush(display);
            drain();
            double *steps = static_cast<double *>(calloc(size_t(n), sizeof *steps));
            int timed = 0;
            for (int i = 1; i <= n; ++i) {
                const double at = now_ms();
                pointer_to(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
                // Each move's first damage; the rest of its paint before the next move.
                wait_damage(at, 5000, &first, &settle, 30);
                if (first >= 0) steps[timed++] = first;
            }
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            drain();
            qsort(steps, (size_t)timed, sizeof *steps, compare_doubles);
            if (timed) printf("%.2f %.2f\n", steps[timed / 2], steps[timed - 1]);
            else printf("-1 -1\n");
            free(steps);
        } else if (sscanf(line, "move %d %d", &x1, &y1) == 2) {
            pointer_to(x1, y1);
            drain();
            printf("ok\n");
        } else if (sscanf(line, "quiet %d", &ms) == 1) {
            quiet_ms = ms;
            printf("ok\n");
        } else {
            printf("? %s", line);
        }
        fflush(stdout);
    }
    return 0;
}

static int find(unsigned long red, unsigned long green, unsigned long blue) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen;
    XGetWindowAttributes(display, root, &screen);
    XImage *image = XGetImage(display, root, 0, 0, unsigned(screen.width), unsigned(screen.height), AllPlanes, ZPixmap);
    if (!image) return 1;
    const auto part = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return (pixel >> shift) & mask;
    };
    const auto is = [&](int x, int y) {
        const unsigned long pixel = XGetPixel(image, x, y);
        return part(pixel, image->red_mask) == red && part(pixel, image->green_mask) == green &&
               part(pixel, image->blue_mask) == blue;
    };
    // A block of it, not a stray pixel of an icon.
    const int block = 8;
    const auto block_at = [&](int x, int y) {
        for (int dy = 0; dy < block; ++dy)
            for (int dx = 0; dx < block; ++dx)
                if (!is(x + dx, y + dy)) return false;
        return true;
    };
    for (int y = 0; y + block <= screen.height; ++y)
        for (int x = 0; x + block <= screen.width; ++x) {
            if (block_at(x, y)) {
                printf("%d %d\n", x, y);
                XDestroyImage(image);
                return 0;
            }
        }
    XDestroyImage(image);
    return 1;
}

int main(int argc, char **argv) {
    display = XOpenDisplay(NULL);
    if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "x_timer: no X server with the DAMAGE extension\n");
        return 2;
    }
    if (argc >= 4 && !strcmp(argv[1], "start")) return start(atoi(argv[2]), argv + 3);
    if (argc == 3 && !strcmp(argv[1], "drive")) return drive((Window)strtoul(argv[2], NULL, 0));
    if (argc == 5 && !strcmp(argv[1], "find")) return find(strtoul(argv[2], NULL, 0), strtoul(argv[3], NULL, 0), strtoul(argv[4], NULL, 0));
    fprintf(stderr, "usage: x_timer start QUIET_MS PROGRAM ARGS... | drive WINDOW_ID | find R G B\n");
    return 2;
}
