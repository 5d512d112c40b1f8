/* What a host needs to load libemissor.so: the six functions that the plug-in exports, and the three that the
 * host's executable exports for the plug-in to call. Plain C, on the platform's own calling convention.
 *
 * The host runs a Qt 6 Widgets application in the same process, and calls every function on its user-interface
 * thread. Texts that the host passes are zero-terminated, in the Windows-1252 code page; a null pointer is the empty
 * text. */
#ifndef EMISSOR_DESK_HOST_EXPORTS_H
#define EMISSOR_DESK_HOST_EXPORTS_H

#include <stdint.h>
#include <stdlib.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef EMISSOR_PLUGIN
#define EMISSOR_EXPORT __attribute__((visibility("default")))
#else
#define EMISSOR_EXPORT
#endif

/* Opens the issuing desk inside the host's window, whose handle is the WId of one of the host's widgets, and
 * returns without waiting for it. The host's SetLibOpen hears of it with the instance identifier, and ResetLibOpen
 * when the user closes the desk. The database location, user and password are those of the host's main database.
 * The unused values are there because the host passes them. A failure is shown to the user, and the call returns. */
EMISSOR_EXPORT void CallProc(const char* caption, uintptr_t hostWindow, int32_t instance, int32_t unused,
                             const char* databaseLocation, const char* databaseUser, const char* databasePassword,
                             const char* unusedText);

/* The plug-in's title and its menu category. Each stores a new wide text in the caller's variable, and frees the
 * one that the variable held: free it with EmissorFreeWideText. */
EMISSOR_EXPORT void Description(char16_t** text);
EMISSOR_EXPORT void Category(char16_t** text);

/* The indices of the host's icons for the plug-in and for its category. */
EMISSOR_EXPORT int32_t SelectIcon(void);
EMISSOR_EXPORT int32_t CategoryIcon(void);

/* Hides the desk and shows it again over the whole of the host's window; with no desk open, does nothing. Gives
 * whether the desk was visible just before it was shown again. */
EMISSOR_EXPORT int32_t NewPosition(void);

/* A wide text is UTF-16 with a terminating zero, and the variable points at its first character. Its size in bytes
 * precedes it as a 32-bit number, and the whole block comes from malloc. */
static inline uint32_t EmissorWideTextLength(const char16_t* text) {
    return text ? ((const uint32_t*)(const void*)text)[-1] / 2 : 0;
}

static inline void EmissorFreeWideText(char16_t* text) {
    if (text)
        free((uint32_t*)(void*)text - 1);
}

/* What the host's executable exports (link it with -Wl,--export-dynamic-symbol=NAME for each). The plug-in goes on
 * without any of them. FileVersion gives the host's version text, in Windows-1252, which the notes name as the
 * program that issued them. A host built with hidden symbols by default needs these declarations in sight. */
#define EMISSOR_HOST_EXPORT __attribute__((visibility("default")))
EMISSOR_HOST_EXPORT void SetLibOpen(int32_t instance);
EMISSOR_HOST_EXPORT void ResetLibOpen(int32_t instance);
EMISSOR_HOST_EXPORT const char* FileVersion(void);

#ifdef __cplusplus
}
#endif

#endif
