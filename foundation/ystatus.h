// The status codes that operations return: 1 for success, 0 when nothing was
// done or an argument was bad, and negative codes for failures, numbered
// after the errno values they echo.
#pragma once

enum ystatus : int {
  TQ_OK = 1,
  TQ_NOTHING = 0,     // nothing done, or a bad argument
  TQ_ENOTHING = -2,   // nothing usable (no deck left)
  TQ_EDECK = -7,      // the deck cannot be printed
  TQ_ENOMEM = -12,    // memory exhausted
  TQ_EINVAL = -22,    // invalid input, or not found
  TQ_ESYNTAX = -125,  // XML syntax error
};
