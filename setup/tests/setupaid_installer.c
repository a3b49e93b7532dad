/* setupaid_installer CASE LIBRARY BINDIR [DEMOFILE]
 * Stands in for the installer: loads libsetupaid.so with dlopen, calls its
 * two exports as the installer does and checks the outcome on disk. Each
 * case runs in a settings folder of its own (TALLY_CONFIG_DIR, the
 * server's CommonAppData and DataPath in a temporary folder). The
 * PostgreSQL cases take the cluster from TALLY_TEST_PG (scripts/pg-cluster)
 * and exit 77 (skipped) without it. DEMOFILE is the demo file the
 * installer copies into CommonAppData (by default BINDIR's, as the build
 * writes it; share/tally's in the installed layout). Exit 0: every check
 * held. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "setup/setupaid.h"

/* Runs one named case against the library named on the command line and turns the number of failed
   checks into the exit code. main resolves the two exports into function pointers and picks the
   case; the case calls setup_settings for a fresh folder, calls the exports, and compares their
   results with what they left behind: the recorded progress calls, the list database, the
   account-set file or the fake server's log. The helpers share static state, above all root and
   the recorded calls, so a case reads what it needs before it starts the next creation or removes
   the folder. A failed check is counted and the case goes on. */
typedef int (*CheckFn)(const char*, const char*, const char*);
typedef int (*CreateFn)(const char*, const char*, const char*, const char*, SetupProgress, int);

static CheckFn check_connection;
static CreateFn create_demo;
static const char* bindir;
static const char* demofile;
/* Holds the folder of the current case; setup_settings fills it anew, so a case can go through
   several folders one after the other. */
static char root[64];
static int failures;

/* The message arguments are evaluated only after the condition has failed. That is why a check on
   create() can print last_text(): by then the calls of that creation are recorded. */
#define EXPECT(cond, ...)                                                  \
    do {                                                                   \
        if (!(cond)) {                                                     \
            ++failures;                                                    \
            fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #cond); \
            fprintf(stderr, __VA_ARGS__);                                  \
            fputc('\n', stderr);                                           \
        }                                                                  \
    } while (0)

/* ---- helpers ------------------------------------------------------------ */

static char* path_in(const char* dir, const char* name)
{
    /* Eight buffers are used in turn, so that one expression can hold several paths, as
       copy_file(path_in(...), path_in(...)) does. A result is overwritten by the eighth call after
       it; whoever needs it longer has to copy it. */
    static char buffers[8][512];
    static int next;
    char* out = buffers[next++ % 8];
    snprintf(out, 512, "%s/%s", dir, name);
    return out;
}

static int file_exists(const char* path)
{
    /* True for a folder as well as for a plain file, which is how the missing data folder is
       checked. */
    struct stat st;
    return stat(path, &st) == 0;
}

static void copy_file(const char* from, const char* to)
{
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    char buffer[65536];
    size_t n;
    /* Ends the whole program instead of counting a failure, since no case can go on without its
       files. */
    if (!in || !out) {
        fprintf(stderr, "cannot copy %s to %s\n", from, to);
        exit(1);
    }
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        fwrite(buffer, 1, n, out);
    fclose(in);
    fclose(out);
}

/* Runs a program of bindir with its arguments (NULL-terminated); its exit code. */
static int run(const char* program, ...)
{
    /* Room for the program, 30 arguments and the closing NULL that execv needs. */
    const char* argv[32];
    int argc = 0;
    va_list list;
    va_start(list, program);
    argv[argc++] = path_in(bindir, program);
    /* The caller's own NULL ends the loop; without it va_arg would read past the arguments given. */
    while (argc < 31 && (argv[argc] = va_arg(list, const char*)) != NULL)
        ++argc;
    va_end(list);
    argv[argc] = NULL;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        /* Only the normal output is dropped; error messages of the program still reach the test's
           log. */
        dup2(null, 1);
        execv(argv[0], (char* const*)argv);
        /* Reached only when execv fails. 127 is the shell's code for a program that could not be
           started, and _exit leaves the stdio buffers copied from the parent unwritten. */
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    /* A program ended by a signal gives -1, which no exit code (0 to 255) can be mistaken for. */
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* A fresh settings folder: CommonAppData root/common (made when common is
 * set), DataPath root/common/data, the demo file copied in when demo is set. */
static void setup_settings(int common, int demo)
{
    char dir[512];
    /* mkdtemp replaces the X's in place, so the pattern has to be written again for each new
       folder. */
    snprintf(root, sizeof root, "/tmp/setupaid-test.XXXXXX");
    if (!mkdtemp(root)) {
        perror("mkdtemp");
        exit(1);
    }
    snprintf(dir, sizeof dir, "%s/config", root);
    mkdir(dir, 0700);
    /* The environment holds for the library in this process and is inherited by the programs that
       run() starts, so both work on the same settings and the same list. */
    setenv("TALLY_CONFIG_DIR", dir, 1);
    snprintf(dir, sizeof dir, "%s/share", root);
    setenv("XDG_DATA_HOME", dir, 1);
    FILE* ini = fopen(path_in(root, "config/machine.ini"), "w");
    fprintf(ini, "[SOFTWARE]\nBrenmark\\Orvex\\NWA\\Service\\CommonAppData=%s/common\n"
                 "Brenmark\\Orvex\\NWA\\Service\\DataPath=%s/common/data\n", root, root);
    fclose(ini);
    /* The data folder is not made here even when common is set: making it is left to the creation
       under test. A demo file needs common as well, because it is copied into that folder. */
    if (common)
        mkdir(path_in(root, "common"), 0700);
    if (demo)
        copy_file(demofile, path_in(root, "common/demochineseNWA.qbk"));
}

static void remove_root(void)
{
    pid_t pid = fork();
    if (pid == 0) {
        /* root is passed as one argument without a shell. The parent waits, so the folder has been
           dealt with before the case sets up another one. */
        execlp("rm", "rm", "-rf", root, (char*)NULL);
        _exit(127);
    }
    waitpid(pid, NULL, 0);
}

/* ---- the progress the library reports ------------------------------------ */

#define MAX_CALLS 4000
/* One recorded call, with the text already converted, so that it can be compared with the literals
   of this source. */
struct Call {
    char text[512];   /* UTF-8 */
    int data, reserved, position, maximum;
};
static struct Call calls[MAX_CALLS];
/* Number of valid entries in calls. Calls beyond MAX_CALLS are dropped, and last_text() then gives
   the last one recorded. */
static int call_count;

static void on_progress(int data, int reserved, const char* text, int position, int maximum)
{
    if (call_count >= MAX_CALLS)
        return;
    struct Call* c = &calls[call_count++];
    c->data = data;
    c->reserved = reserved;
    c->position = position;
    c->maximum = maximum;
    /* The text comes in GBK. */
    iconv_t cd = iconv_open("UTF-8", "GBK");
    /* iconv takes a pointer to non-const text though it only reads it; it moves the pointer, not
       the text. */
    char* in = (char*)text;
    size_t inLeft = strlen(text);
    char* out = c->text;
    /* One byte is kept back for the closing zero. A Chinese character takes two bytes in GBK and
       three in UTF-8, so 170 of them fit in the 511 bytes. */
    size_t outLeft = sizeof c->text - 1;
    /* iconv moves out to the end of what it wrote, which is where the zero goes. The replacement
       text stands for each kind of failure, also for a text too long for the buffer, and matches
       none of the expected texts. */
    if (cd == (iconv_t)-1 || iconv(cd, &in, &inLeft, &out, &outLeft) == (size_t)-1)
        snprintf(c->text, sizeof c->text, "<not GBK>");
    else
        *out = 0;
    if (cd != (iconv_t)-1)
        iconv_close(cd);
}

static int create(const char* server, const char* user, const char* password)
{
    /* Starts the record afresh, so the checks after a second creation see only its own calls. */
    call_count = 0;
    /* The number 4711 is only a mark: check_progress expects it back unchanged in each call. */
    return create_demo("安装", server, user, password, on_progress, 4711);
}

static const char* last_text(void)
{
    /* An empty text instead of NULL when nothing was reported, so callers can compare and print it
       directly. */
    return call_count > 0 ? calls[call_count - 1].text : "";
}

/* The order is part of the check, and each of the 13 texts has to come at least once. A new step
   in the creation needs its text at the right place here. */
static const char* const expected_order[] = {
    "正在配置账套安装环境...", "正在进行数据库连接...", "正在读取演示账套文件...", "正在创建数据库文件...",
    "正在创建数据库表对象...", "正在导入演示账套...", "正在导入演示账套数据...", "正在添加数据库索引...",
    "正在创建数据库存储过程...", "在修改演示账套用户信息...", "正在保存演示账套数据配置...",
    "正在进行演示账套最后的初始化处理...", "完成演示账套安装。",
};

/* The calls of a successful creation: every text in order, the data handed
 * back, positions never going back, 0 of 0 only while the database is made,
 * 100 of 100 last. */
static void check_progress(void)
{
    /* The number of texts of expected_order reached so far, and so the index of the one that
       should come next. */
    size_t next = 0;
    int last = 0;
    for (int i = 0; i < call_count; ++i) {
        const struct Call* c = &calls[i];
        EXPECT(c->data == 4711 && c->reserved == 0, "call %d: data %d reserved %d", i, c->data, c->reserved);
        int known = 0;
        for (size_t k = 0; k < sizeof expected_order / sizeof *expected_order; ++k)
            if (strcmp(c->text, expected_order[k]) == 0) {
                known = 1;
                /* With next at 3, index 2 is a repeat of the current text and passes (3 >= 3),
                   while index 1 would be a step back and fails (2 >= 3). Index 3 passes and moves
                   next to 4. A text further ahead passes here too but does not move next, so a
                   step left out shows in the count after the loop. */
                EXPECT(k + 1 >= next, "call %d: \"%s\" after \"%s\"", i, c->text, expected_order[next - 1]);
                if (k == next)
                    ++next;
            }
        EXPECT(known, "call %d: unexpected text \"%s\"", i, c->text);
        /* This step has no known length and reports 0 of 0. It skips the update of last, so the
           following position is still compared with the one before this step. */
        if (strcmp(c->text, "正在创建数据库文件...") == 0) {
            EXPECT(c->position == 0 && c->maximum == 0, "creating files at %d of %d", c->position, c->maximum);
            continue;
        }
        EXPECT(c->maximum == 100, "call %d \"%s\": maximum %d", i, c->text, c->maximum);
        EXPECT(c->position >= last && c->position <= 100, "call %d \"%s\": position %d after %d", i, c->text,
               c->position, last);
        last = c->position;
    }
    EXPECT(next == sizeof expected_order / sizeof *expected_order, "texts seen up to %zu", next);
    EXPECT(call_count > 0 && strcmp(last_text(), "完成演示账套安装。") == 0 && calls[call_count - 1].position == 100,
           "last call \"%s\"", last_text());
    EXPECT(strcmp(calls[0].text, "正在配置账套安装环境...") == 0 && calls[0].position == 0, "first \"%s\"",
           calls[0].text);
}

/* ---- the account-set list -------------------------------------------------- */

struct ListRow {
    /* Texts are cut to these sizes when read. Of the password only its presence is kept, which is
       all the checks ask for. */
    char code[32], name[128], type[16], server[256], user[128];
    int sysLogin, valid, hasPassword;
};

static int read_list(struct ListRow* rows, int max)
{
    sqlite3* db = NULL;
    int n = 0;
    /* Opened read-only, so that looking at the list cannot create it. A list that cannot be opened
       gives -1, which differs from the 0 of an empty one. */
    if (sqlite3_open_v2(path_in(root, "common/qptdmd.db"), &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
        /* SQLite usually hands out a handle even when opening fails, and it has to be closed as
           well. */
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = NULL;
    /* IFNULL turns missing values into empty texts, since a NULL column would come back as a null
       pointer and could not be printed with %s. The order is by bytes, so the demo row "0000"
       comes before "001" and "002"; case_sqlite_creation relies on this when it looks at rows[1]
       and rows[2]. */
    if (sqlite3_prepare_v2(db, "SELECT DBCode, DBName, DBType, IFNULL(ServerName, ''), IFNULL(DBUser, ''), SysLogin, Valid, "
                           "IFNULL(DBPassword, '') <> '' FROM T0000140 ORDER BY DBCode COLLATE BINARY, DBName COLLATE BINARY", -1, &st, NULL) != SQLITE_OK)
        fprintf(stderr, "cannot read the account-set list: %s\n", sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW && n < max) {
        struct ListRow* r = &rows[n++];
        snprintf(r->code, sizeof r->code, "%s", (const char*)sqlite3_column_text(st, 0));
        snprintf(r->name, sizeof r->name, "%s", (const char*)sqlite3_column_text(st, 1));
        snprintf(r->type, sizeof r->type, "%s", (const char*)sqlite3_column_text(st, 2));
        snprintf(r->server, sizeof r->server, "%s", (const char*)sqlite3_column_text(st, 3));
        snprintf(r->user, sizeof r->user, "%s", (const char*)sqlite3_column_text(st, 4));
        r->sysLogin = sqlite3_column_int(st, 5);
        r->valid = sqlite3_column_int(st, 6);
        r->hasPassword = sqlite3_column_int(st, 7);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

/* The demo row of the list; NULL when there is not exactly one. */
static const struct ListRow* demo_row(struct ListRow* rows, int count)
{
    const struct ListRow* found = NULL;
    for (int i = 0; i < count; ++i)
        if (strcmp(rows[i].code, "0000") == 0) {
            if (found)
                return NULL;
            /* The result points into the caller's array. The next read_list into that array
               changes what it shows, so a value needed afterwards has to be copied first. */
            found = &rows[i];
        }
    return found;
}

static int is_demo_name(const char* name)
{
    /* The shortest name is the prefix of 5 letters and 17 digits for date, time and milliseconds,
       22 in all. Longer ones are allowed because digits are added while a name is taken. */
    if (strncmp(name, "Orvex", 5) != 0 || strlen(name) < 22)
        return 0;
    for (const char* p = name + 5; *p; ++p)
        if (*p < '0' || *p > '9')
            return 0;
    return 1;
}

static int count_files(const char* dir)
{
    char command[600];
    /* Counts hidden entries and folders too. For a missing folder ls prints nothing, so the answer
       is 0 there as well. */
    snprintf(command, sizeof command, "ls -A '%s' 2>/dev/null | wc -l", dir);
    FILE* p = popen(command, "r");
    int n = 0;
    if (p) {
        if (fscanf(p, "%d", &n) != 1)
            n = 0;
        pclose(p);
    }
    return n;
}

/* Count of rows a query on a SQLite account set answers (first column). */
static int sqlite_count(const char* file, const char* sql)
{
    sqlite3* db = NULL;
    /* Stays -1 when the file cannot be opened or the query fails, so that an expected count of 0
       is not met by an error. */
    int n = -1;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, NULL) == SQLITE_OK) {
        sqlite3_stmt* st = NULL;
        if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

/* ---- a fake PostgreSQL server on a Unix socket ------------------------------ */

/* Asks every client for a clear-text password and logs what arrived as
 * "user|database|password" (password "-" when none came); accepts user
 * "tester" with the expected password and user "installer" (the peer
 * stand-in) without one. A silent server accepts and never answers. */
static pid_t fake_pid;
/* The folder with the fake server's socket; the cases pass it as the server name. */
static char fake_dir[80];

static int read_full(int fd, void* buffer, size_t n)
{
    size_t done = 0;
    while (done < n) {
        /* A socket may deliver a message in pieces, so the loop reads until n bytes are there. A
           closed connection (0) counts as a failure like an error does. */
        ssize_t r = read(fd, (char*)buffer + done, n - done);
        if (r <= 0)
            return -1;
        done += (size_t)r;
    }
    return 0;
}

static void send_message(int fd, char type, const void* body, uint32_t size)
{
    /* The length counts its own four bytes but not the type byte: a body of 4 bytes is announced
       as 8. It goes out in network byte order. */
    uint32_t length = htonl(size + 4);
    (void)!write(fd, &type, 1);
    (void)!write(fd, &length, 4);
    if (size)
        (void)!write(fd, body, size);
}

static void log_attempt(const char* user, const char* database, const char* password)
{
    /* The server runs in another process, so a file is how its findings reach the checks. It is
       closed after each line, which puts the line there before the client gets its answer. */
    FILE* log = fopen(path_in(root, "fakepg.log"), "a");
    if (log) {
        fprintf(log, "%s|%s|%s\n", user, database, password);
        fclose(log);
    }
}

static void serve(int fd, const char* expected)
{
    char body[10000];
    const char* user = "";
    const char* database = "";
    /* Goes round again only after a request for encryption; the start-up packet that follows on
       the same connection leaves the loop. */
    for (;;) {
        uint32_t length;
        if (read_full(fd, &length, 4) < 0)
            return;
        length = ntohl(length);
        /* The length includes itself and the four-byte code, so less than 8 cannot be right. The
           upper limit leaves room in body for the zero added below. */
        if (length < 8 || length > sizeof body)
            return;
        if (read_full(fd, body, length - 4) < 0)
            return;
        body[length - 4] = 0;
        uint32_t code;
        memcpy(&code, body, 4);
        code = ntohl(code);
        if (code == 80877103u || code == 80877104u) { /* SSL or GSS request */
            (void)!write(fd, "N", 1);
            continue;
        }
        /* The packet holds names and values in turn, each closed by a zero, and ends with an empty
           name: user, tester, database, postgres, then the empty one. The pointers kept here lead
           into body, which is why the password is read into a buffer of its own. */
        for (char* p = body + 4; *p && p < body + length - 4;) {
            char* value = p + strlen(p) + 1;
            if (strcmp(p, "user") == 0)
                user = value;
            else if (strcmp(p, "database") == 0)
                database = value;
            p = value + strlen(value) + 1;
        }
        break;
    }
    /* Authentication code 0 tells the client that it is logged in. */
    const uint32_t ok[] = {htonl(0)};
    if (strcmp(user, "installer") == 0) {
        log_attempt(user, database, "-");
        send_message(fd, 'R', ok, 4);
        send_message(fd, 'Z', "I", 1);
        return;
    }
    /* Authentication code 3 asks for the password in clear text, which lets the log show exactly
       what the library sent. */
    const uint32_t ask[] = {htonl(3)};
    send_message(fd, 'R', ask, 4);
    char type;
    uint32_t length;
    /* The dash remains when the client hangs up instead of answering. */
    char password[4096] = "-";
    if (read_full(fd, &type, 1) == 0 && type == 'p' && read_full(fd, &length, 4) == 0) {
        length = ntohl(length);
        /* The smallest valid message is the length itself and one zero, 5 bytes, for an empty
           password. The length must also leave a place for the zero set here. */
        if (length >= 5 && length - 4 < sizeof password && read_full(fd, password, length - 4) == 0)
            password[length - 4] = 0;
    }
    /* Logged before the answer is sent, because the check reads the log as soon as the library
       returns. */
    log_attempt(user, database, password);
    if (strcmp(user, "tester") == 0 && strcmp(password, expected) == 0) {
        send_message(fd, 'R', ok, 4);
        send_message(fd, 'Z', "I", 1);
    } else {
        /* Each field is a letter, its text and a zero; 28P01 is PostgreSQL's code for a wrong
           password. */
        static const char error[] = "SFATAL\0VFATAL\0C28P01\0Mpassword authentication failed\0";
        send_message(fd, 'E', error, sizeof error); /* the closing zero is the list's end */
    }
}

static void fake_start(const char* expected, int silent)
{
    snprintf(fake_dir, sizeof fake_dir, "%.60s/fakepg", root);
    mkdir(fake_dir, 0700);
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    /* PostgreSQL clients look for this file name in a socket folder, with the port at the end;
       5432 is the default. The shortened root above keeps the path within the small limit of a
       socket address. */
    snprintf(address.sun_path, sizeof address.sun_path, "%s/.s.PGSQL.5432", fake_dir);
    /* fake_stop leaves the socket file in place, and bind fails on a name that exists, so a second
       start has to clear it first. */
    unlink(address.sun_path);
    if (bind(listener, (struct sockaddr*)&address, sizeof address) != 0 || listen(listener, 16) != 0) {
        perror("fake server");
        exit(1);
    }
    /* The fork comes after listen, so a client can connect at once: its connection waits in the
       queue until the child accepts it. */
    fake_pid = fork();
    if (fake_pid == 0) {
        for (;;) {
            /* Clients are served one after the other, and the child stays in this loop until
               fake_stop kills it. */
            int fd = accept(listener, NULL, NULL);
            if (fd < 0)
                continue;
            if (silent) {
                /* Longer than the 15 seconds the case allows, so an attempt that ends in time was
                   ended by the client and not by this side closing. */
                sleep(30);
            } else {
                serve(fd, expected);
            }
            close(fd);
        }
    }
    /* The child keeps its own copy. With this one closed, nobody listens any more once the child
       is killed. */
    close(listener);
}

static void fake_stop(void)
{
    kill(fake_pid, SIGKILL);
    waitpid(fake_pid, NULL, 0);
    /* The log goes with the server, so the checks on it have to come before the stop. */
    unlink(path_in(root, "fakepg.log"));
}

/* The lines the fake server logged, joined by "\n". */
static const char* fake_log(void)
{
    /* One buffer, filled anew by each call. A missing file gives an empty text, which means that
       no attempt was logged. */
    static char text[8192];
    text[0] = 0;
    FILE* log = fopen(path_in(root, "fakepg.log"), "r");
    if (log) {
        size_t n = fread(text, 1, sizeof text - 1, log);
        text[n] = 0;
        fclose(log);
    }
    return text;
}

static double seconds_since(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* The nanosecond part may be negative and still adds up: from 5.9 s to 7.1 s it is 2 - 0.8 =
       1.2. */
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

/* ---- the cases -------------------------------------------------------------- */

/* Connection test against the fake server, a closed port and no server. */
static void case_connection(void)
{
    setup_settings(1, 1);
    /* Made of characters that have a meaning in connection strings: semicolon, quote, backslash,
       blanks and equals signs. It has to reach the server as it stands, and the log line is
       compared with it in full. */
    static const char tricky[] = "p;w'o\\rd = x host=evil";
    fake_start(tricky, 0);
    unlink(path_in(root, "fakepg.log"));
    /* The PostgreSQL client library takes the user from PGUSER when none is given, so peer log-ins
       arrive under the name the fake server admits without a password. */
    setenv("PGUSER", "installer", 1);

    EXPECT(check_connection(fake_dir, "tester", tricky) == 1, "user and password");
    char expected[512];
    snprintf(expected, sizeof expected, "tester|postgres|%s\n", tricky);
    EXPECT(strcmp(fake_log(), expected) == 0, "the server saw \"%s\"", fake_log());

    unlink(path_in(root, "fakepg.log"));
    EXPECT(check_connection(fake_dir, "  tester ", " secret") == -1, "wrong password");
    /* The log holds one line, so there was no second try with other values, and the blanks around
       user and password are gone. Blanks inside a value stay, as the first check shows. */
    EXPECT(strcmp(fake_log(), "tester|postgres|secret\n") == 0, "one attempt, trimmed values: \"%s\"", fake_log());

    unlink(path_in(root, "fakepg.log"));
    EXPECT(check_connection(fake_dir, "   ", "ignored") == 1, "a user of blanks is peer authentication");
    EXPECT(strcmp(fake_log(), "installer|postgres|-\n") == 0, "as the installing user, no password: \"%s\"", fake_log());
    fake_stop();

    /* A server that accepts and never answers: one attempt, ended by the time-out. */
    fake_start(tricky, 1);
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    EXPECT(check_connection(fake_dir, "tester", tricky) == -1, "silent server");
    EXPECT(seconds_since(&start) < 15.0, "the attempt ended after %.1f s", seconds_since(&start));
    fake_stop();

    clock_gettime(CLOCK_MONOTONIC, &start);
    /* Port 1 is expected to have no listener; the refusal has to come back quickly instead of
       running into the time-out. */
    EXPECT(check_connection("127.0.0.1:1", "tester", "x") == -1, "closed local port");
    EXPECT(seconds_since(&start) < 5.0, "refused after %.1f s", seconds_since(&start));

    /* No local PostgreSQL: the embedded default answers. */
    setenv("PGHOST", path_in(root, "nowhere"), 1);
    /* PGHOST now names a folder that does not exist, so the first choice of a null server fails
       and the second one answers. */
    EXPECT(check_connection(NULL, NULL, NULL) == 1, "null server, embedded default");
    EXPECT(check_connection("", "tester", "x") == -1, "an empty server text is the local server, no fallback");
    unsetenv("PGHOST");
    unsetenv("PGUSER");
    remove_root();
}

/* Creation on the embedded default, beside two registered sets, twice. */
static void case_sqlite_creation(void)
{
    setup_settings(1, 1);
    setenv("PGHOST", path_in(root, "nowhere"), 1);
    /* Registered by the server program itself, so the list already exists and holds rows that the
       creation has to leave alone. */
    EXPECT(run("tallyhost", "--account-set", "create", "--code", "001", "--desc", "甲账套", "--name", "first", NULL) == 0,
           "first set");
    EXPECT(run("tallyhost", "--account-set", "create", "--code", "002", "--desc", "乙账套", "--name", "second", NULL) == 0,
           "second set");

    /* The user and password do not matter for the embedded default: the row checked below has
       neither. */
    EXPECT(create(NULL, "sa", "pw") == 1, "creation: last \"%s\"", last_text());
    check_progress();
    struct ListRow rows[8];
    int n = read_list(rows, 8);
    EXPECT(n == 3, "%d rows", n);
    const struct ListRow* demo = demo_row(rows, n);
    char firstName[128] = "";
    EXPECT(demo != NULL, "one demo row");
    if (demo) {
        /* Copied because demo points into rows, which is read again after the second creation. */
        snprintf(firstName, sizeof firstName, "%s", demo->name);
        EXPECT(is_demo_name(demo->name), "name %s", demo->name);
        EXPECT(strcmp(demo->type, "SQLITE") == 0 && demo->sysLogin == 1 && demo->valid == 1 && !demo->hasPassword &&
                   demo->user[0] == 0,
               "row %s %d %d", demo->type, demo->sysLogin, demo->valid);
        char file[600];
        snprintf(file, sizeof file, "%s/common/data/%s.db", root, demo->name);
        EXPECT(sqlite_count(file, "SELECT COUNT(*) FROM T0010010 WHERE Password IS NOT NULL") == 0, "passwords cleared");
        EXPECT(sqlite_count(file, "SELECT COUNT(*) FROM T0108010") == 3, "the sample's customers");
        /* DemoFileTest counts 9 vouchers without a date limit, so the whole sample lies in or
           after December 2026. */
        EXPECT(sqlite_count(file, "SELECT COUNT(*) FROM T0210100 WHERE DocDate >= '2026-12-01'") == 9,
               "a month of vouchers");
        EXPECT(sqlite_count(file, "SELECT COUNT(*) FROM T0000000 WHERE DBVer COLLATE BINARY = '1110178'") == 1, "version row");
        /* A separate process, so the set is reached by what is in the list on disk and not by
           anything this process holds. */
        EXPECT(run("tallyhost", "--account-set", "test", "--name", demo->name, NULL) == 0, "the server reaches it");
    }

    /* Again: a new name, the earlier demo row replaced, the others kept. */
    EXPECT(create(NULL, NULL, NULL) == 1, "second creation: last \"%s\"", last_text());
    n = read_list(rows, 8);
    /* Still three: the two registered sets and one demo row, although two demo sets have been
       created. */
    EXPECT(n == 3, "%d rows after the second creation", n);
    demo = demo_row(rows, n);
    EXPECT(demo && strcmp(demo->name, firstName) != 0 && is_demo_name(demo->name), "a new demo name");
    EXPECT(n == 3 && strcmp(rows[1].name, "first") == 0 && strcmp(rows[2].name, "second") == 0, "other sets kept");
    unsetenv("PGHOST");
    remove_root();
}

/* Failures: nothing is left, and the texts say why (or nothing is said). */
static void case_sqlite_failures(void)
{
    struct ListRow rows[8];
    /* Holds for each part of this case: no local PostgreSQL is found, so a creation that gets that
       far works on SQLite files. */
    setenv("PGHOST", "/nonexistent-socket-folder", 1);

    setup_settings(0, 0); /* no CommonAppData folder */
    /* A single call means that the creation stopped after its first report. */
    EXPECT(create(NULL, NULL, NULL) == -1 && call_count == 1, "missing CommonAppData: %d calls", call_count);
    remove_root();

    setup_settings(1, 0); /* no demo file */
    EXPECT(create(NULL, NULL, NULL) == -1 && call_count == 1, "missing demo file: %d calls", call_count);
    EXPECT(!file_exists(path_in(root, "common/data")), "no data folder");
    remove_root();

    setup_settings(1, 0); /* a corrupt demo file */
    FILE* bad = fopen(path_in(root, "common/demochineseNWA.qbk"), "wb");
    /* The packet breaks off inside an attribute, so the file is found but cannot be read to its
       end. */
    fputs("<DATAPACKET Version=\"2.0\"><ROWDATA><ROW TableName=\"T0010010\" BackupData=\"broken", bad);
    fclose(bad);
    EXPECT(create(NULL, NULL, NULL) == -1, "corrupt demo file");
    EXPECT(strcmp(last_text(), "读取演示账套文件失败，未成功安装演示账套...") == 0, "last \"%s\"", last_text());
    /* 0 and not -1: the list can be opened and has no row. */
    EXPECT(read_list(rows, 8) == 0, "no list row");
    EXPECT(count_files(path_in(root, "common/data")) == 0, "no file");
    remove_root();

    setup_settings(1, 1); /* a data folder that cannot be made */
    /* A plain file with the folder's name stops the folder from being made whoever runs the test;
       missing permissions would not stop root. */
    FILE* blocker = fopen(path_in(root, "common/data"), "w");
    fclose(blocker);
    EXPECT(create(NULL, NULL, NULL) == -1, "data folder");
    char text[600];
    /* The expected text contains the full path, so it is built for the folder of this run. */
    snprintf(text, sizeof text, "创建目录%s/common/data失败", root);
    EXPECT(strcmp(last_text(), text) == 0, "last \"%s\"", last_text());
    EXPECT(read_list(rows, 8) == 0, "no list row");
    remove_root();
    unsetenv("PGHOST");
}

/* The cluster of TALLY_TEST_PG: "postgresql:host=... user=... [port=...] [password=...]". */
static char pg_host[300], pg_user[128], pg_password[256], pg_server[320];

static int read_cluster(void)
{
    const char* text = getenv("TALLY_TEST_PG");
    if (!text || strncmp(text, "postgresql:", 11) != 0)
        return 0;
    char copy[1024], port[16] = "";
    /* strtok writes zeros into the text it splits, so it works on a copy and leaves the
       environment alone. 11 is the length of "postgresql:". Items are split at blanks, so no value
       can contain one. */
    snprintf(copy, sizeof copy, "%s", text + 11);
    for (char* item = strtok(copy, " "); item; item = strtok(NULL, " ")) {
        if (strncmp(item, "host=", 5) == 0)
            snprintf(pg_host, sizeof pg_host, "%s", item + 5);
        else if (strncmp(item, "user=", 5) == 0)
            snprintf(pg_user, sizeof pg_user, "%s", item + 5);
        else if (strncmp(item, "password=", 9) == 0)
            snprintf(pg_password, sizeof pg_password, "%s", item + 9);
        else if (strncmp(item, "port=", 5) == 0)
            snprintf(port, sizeof port, "%s", item + 5);
    }
    /* The port is joined to the host only when given: host=/tmp/pg port=5433 becomes
       "/tmp/pg:5433", and without a port it stays "/tmp/pg". */
    snprintf(pg_server, sizeof pg_server, "%s%s%s", pg_host, port[0] ? ":" : "", port);
    return 1;
}

static void case_pg_connection(void)
{
    setup_settings(1, 1);
    EXPECT(check_connection(pg_server, pg_user, pg_password) == 1, "user and password on %s", pg_server);
    setenv("PGUSER", pg_user, 1);
    EXPECT(check_connection(pg_server, " ", NULL) == 1, "peer authentication");
    /* A null server means the default socket, and PGHOST moves that default to the cluster's
       folder. */
    setenv("PGHOST", pg_host, 1);
    EXPECT(check_connection(NULL, NULL, NULL) == 1, "null server, the local one");
    unsetenv("PGHOST");
    unsetenv("PGUSER");
    remove_root();
}

static void case_pg_creation(void)
{
    struct ListRow rows[8];
    setup_settings(1, 1);
    EXPECT(create(pg_server, pg_user, pg_password) == 1, "creation: last \"%s\"", last_text());
    check_progress();
    int n = read_list(rows, 8);
    const struct ListRow* demo = demo_row(rows, n);
    EXPECT(n == 1 && demo, "%d rows", n);
    if (demo) {
        /* A creation with user and password is entered with server and user and without sysLogin;
           the peer creation further down gives the opposite row. */
        EXPECT(strcmp(demo->type, "PGSQL") == 0 && demo->sysLogin == 0 && strcmp(demo->user, pg_user) == 0 &&
                   strcmp(demo->server, pg_server) == 0 && is_demo_name(demo->name),
               "row %s %s %s %d", demo->type, demo->server, demo->user, demo->sysLogin);
        EXPECT(run("tallyhost", "--account-set", "test", "--name", demo->name, NULL) == 0, "the server reaches it");
    }
    /* A corrupt demo file: nothing more on the server or in the list. */
    FILE* bad = fopen(path_in(root, "common/demochineseNWA.qbk"), "wb");
    fputs("not a data packet", bad);
    fclose(bad);
    EXPECT(create(pg_server, pg_user, pg_password) == -1, "corrupt demo file");
    EXPECT(strcmp(last_text(), "读取演示账套文件失败，未成功安装演示账套...") == 0, "last \"%s\"", last_text());
    /* The one row is the demo set created before: a failed creation does not take away the earlier
       one. */
    EXPECT(read_list(rows, 8) == 1, "the list is unchanged");
    copy_file(path_in(bindir, "demochineseNWA.qbk"), path_in(root, "common/demochineseNWA.qbk"));

    /* A null server: the local server on its default socket, as the installing user. */
    setenv("PGHOST", pg_host, 1);
    setenv("PGUSER", pg_user, 1);
    EXPECT(create(NULL, "ignored", "ignored") == 1, "peer creation: last \"%s\"", last_text());
    n = read_list(rows, 8);
    demo = demo_row(rows, n);
    /* Still one row, now for peer log-in. It replaced the earlier demo row and has no server, user
       or password, although both "ignored" texts were passed. */
    EXPECT(n == 1 && demo && strcmp(demo->type, "PGSQL") == 0 && demo->sysLogin == 1 && demo->user[0] == 0 &&
               demo->server[0] == 0 && !demo->hasPassword,
           "peer row");
    if (demo)
        EXPECT(run("tallyhost", "--account-set", "test", "--name", demo->name, NULL) == 0, "the server reaches it");
    unsetenv("PGHOST");
    unsetenv("PGUSER");

    /* A wrong password: the connection fails, nothing is made. */
    if (pg_password[0]) {
        /* Tried only when the cluster's description has a password, since one that asks for none
           could let the wrong one through. */
        EXPECT(create(pg_server, pg_user, "wrong") == -1, "wrong password");
    }
    remove_root();
}

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: setupaid_installer CASE LIBRARY BINDIR [DEMOFILE]\n");
        return 2;
    }
    bindir = argv[3];
    /* The default path is duplicated because path_in's buffer is used again after eight calls,
       while demofile is needed in each later setup_settings. */
    demofile = argc == 5 ? argv[4] : strdup(path_in(bindir, "demochineseNWA.qbk"));
    /* RTLD_NOW resolves the library's functions at loading, so a missing one is reported here and
       not in the middle of a case. */
    void* library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* POSIX: a symbol's address is read through an object pointer. */
    *(void**)&check_connection = dlsym(library, "CheckDBConnection");
    *(void**)&create_demo = dlsym(library, "CreateDemoDate");
    if (!check_connection || !create_demo) {
        fprintf(stderr, "the exports are missing\n");
        return 1;
    }
    const char* name = argv[1];
    if (strcmp(name, "connection") == 0)
        case_connection();
    else if (strcmp(name, "sqlite-creation") == 0)
        case_sqlite_creation();
    else if (strcmp(name, "sqlite-failures") == 0)
        case_sqlite_failures();
    else if (strncmp(name, "pg-", 3) == 0) {
        /* Checked before the exact name, so without a cluster any name beginning with "pg-" counts
           as skipped. */
        if (!read_cluster()) {
            fprintf(stderr, "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)\n");
            return 77;
        }
        if (strcmp(name, "pg-connection") == 0)
            case_pg_connection();
        else if (strcmp(name, "pg-creation") == 0)
            case_pg_creation();
        else
            return 2;
    } else {
        fprintf(stderr, "unknown case %s\n", name);
        return 2;
    }
    /* Unloading belongs to the run: a crash in it would end the process with a signal instead of
       exit code 0. */
    dlclose(library);
    /* Reduced to 0 or 1 because an exit code has only eight bits: 256 failures would otherwise
       read as 0. */
    return failures == 0 ? 0 : 1;
}
