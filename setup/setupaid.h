/* The C interface of the installation support library libsetupaid.so, as
 * the installer calls it. Texts in and out are zero-terminated GBK (code
 * page 936). Both calls run on the caller's thread and return when done;
 * the library does nothing when it is loaded or unloaded. */
#ifndef TALLY_SETUP_SETUPAID_H
#define TALLY_SETUP_SETUPAID_H

#ifdef __cplusplus
extern "C" {
#endif

/* Progress of CreateDemoDate: the caller's data, 0, the status text, the
 * position (0 to 100) and the maximum (100; 0 while the database is made). */
typedef void (*SetupProgress)(int data, int reserved, const char* text, int position, int maximum);

/* 1 when a database server answers the log-in, -1 otherwise. A null server
 * tries the local PostgreSQL server on its default socket and then the
 * embedded default (SQLite), which always answers; a user of blanks only
 * means peer authentication as the installing user. */
int CheckDBConnection(const char* server, const char* user, const char* password);

/* Creates the demo account set on the server CheckDBConnection reaches and
 * enters it in the server's account-set list; 1 when the demo user logs in
 * to it without a password, -1 otherwise (nothing is left behind). text is
 * not used. */
int CreateDemoDate(const char* text, const char* server, const char* user, const char* password,
                   SetupProgress callback, int data);

#ifdef __cplusplus
}
#endif

#endif
