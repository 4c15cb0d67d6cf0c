// Everything the expression room can say in the log: the operations its
// lines name and the messages, each once with its level. The language
// reports as module "expr".
#pragma once

#include "ylog.h"

// The operations of the evaluator.
inline constexpr const char kOpExprEval[] = "tq_expr_eval";
inline constexpr const char kOpExprGetOperand[] = "tq_expr_get_operand";
inline constexpr const char kOpExprDoFunc[] = "tq_expr_do_func";

// The operations of the library: each function and operator reports under
// its own name.
inline constexpr const char kOpExprPlus[] = "tq_expr_f_plus";
// The operators run through one template, so these names, picked by kOperations, are what tells
// their log lines apart.
inline constexpr const char kOpExprMinus[] = "tq_expr_f_minus";
inline constexpr const char kOpExprMult[] = "tq_expr_f_mult";
inline constexpr const char kOpExprDiv[] = "tq_expr_f_div";
inline constexpr const char kOpExprMod[] = "tq_expr_f_mod";
inline constexpr const char kOpExprVar[] = "tq_expr_f_var";
inline constexpr const char kOpExprWidth[] = "tq_expr_f_width";
inline constexpr const char kOpExprHeight[] = "tq_expr_f_height";
inline constexpr const char kOpExprLandscape[] = "tq_expr_f_landscape";
inline constexpr const char kOpExprStrlen[] = "tq_expr_f_strlen";
// Used both for arguments of the wrong kind and for a font that gives no handle.
inline constexpr const char kOpExprStrwidth[] = "tq_expr_f_strwidth";
// The six angle functions share tq_expr_trigonometry, which takes the name from kAngleFunctions.
inline constexpr const char kOpExprSin[] = "tq_expr_f_sin";
inline constexpr const char kOpExprCos[] = "tq_expr_f_cos";
inline constexpr const char kOpExprTan[] = "tq_expr_f_tan";
inline constexpr const char kOpExprAsin[] = "tq_expr_f_asin";
inline constexpr const char kOpExprAcos[] = "tq_expr_f_acos";
inline constexpr const char kOpExprAtan[] = "tq_expr_f_atan";
inline constexpr const char kOpExprValue[] = "tq_expr_f_value";
inline constexpr const char kOpExprElement[] = "tq_expr_f_element";
// A line under this name does not always mean failure: a malformed colour string is reported and
// still yields black.
inline constexpr const char kOpExprColor[] = "tq_expr_f_color";
inline constexpr const char kOpExprCompare[] = "tq_expr_compare";
inline constexpr const char kOpExprSubstr[] = "tq_expr_f_substr";

// Reading an expression.
inline constexpr ylog_message kMsgInvalidExpression = {YLOG_WARN, "Invalid expression."};
inline constexpr ylog_message kMsgEmptyExpression = {YLOG_WARN, "Empty expression."};
inline constexpr ylog_message kMsgNestedTooDeeply = {YLOG_WARN, "Expression nested too deeply."};
inline constexpr ylog_message kMsgInvalidOperator = {YLOG_WARN, "Invalid operator."};
// Needs a single character as its argument, unlike the messages with %s.
inline constexpr ylog_message kMsgUnknownOperator = {YLOG_WARN, "Unknown operator (%c)."};
inline constexpr ylog_message kMsgNoSecondOperand = {YLOG_WARN, "Unable to find second operand."};
inline constexpr ylog_message kMsgUnknownOperandType = {YLOG_WARN, "Unknown operand type (%s)."};
inline constexpr ylog_message kMsgUnclosedParenthesis = {YLOG_WARN, "Unclosed parenthesis."};
inline constexpr ylog_message kMsgUnknownVariable = {YLOG_WARN, "Unknown variable (%s)."};
// The same for an element being drawn, said once for each name and line.
inline constexpr ylog_message kMsgUnknownVariableAt = {YLOG_WARN, "Unknown variable (%s) [%s]."};
// Takes three strings, and the suggested name comes last; the "$" before it is part of the
// message.
inline constexpr ylog_message kMsgUnknownVariableMeant = {YLOG_WARN,
                                                          "Unknown variable (%s) [%s]; did you mean $%s?"};
inline constexpr ylog_message kMsgUnterminatedString = {YLOG_WARN, "Unterminated string."};
inline constexpr ylog_message kMsgUnclosedArguments = {YLOG_WARN, "Unclosed argument list of function '%s'."};
inline constexpr ylog_message kMsgTooManyArguments = {YLOG_WARN, "Too much parameters for function '%s'."};

// The arguments of functions and operators.
inline constexpr ylog_message kMsgInvalidParameter = {YLOG_WARN, "Invalid parameter."};
// The argument is a string, as required, but its text cannot be read, as in element("abc").
inline constexpr ylog_message kMsgInvalidStringContent = {YLOG_WARN, "Invalid string content."};
// Also appears when no PDF document is open, even if the font name is right.
inline constexpr ylog_message kMsgUnknownFontOfWidth = {YLOG_WARN, "Unknown font '%s'."};
// The right operand has a kind the left one cannot combine with, such as a scalar plus a string.
inline constexpr ylog_message kMsgInvalidSecond = {YLOG_WARN, "Invalid second parameter."};
// A division refuses an exact 0, including one side of an element or one colour component. A
// remainder refuses whatever truncates to 0, so 5 % 0.5 ends here too.
inline constexpr ylog_message kMsgDivisionByZero = {YLOG_WARN, "Invalid second parameter (division by 0)."};
// A string on the left accepts only "+"; "a" - 1 gives this message.
inline constexpr ylog_message kMsgInvalidFirstString = {YLOG_WARN, "Invalid first parameter (string)."};
// Said when an element is appended to a string.
inline constexpr ylog_message kMsgInvalidSecondElement = {YLOG_WARN, "Invalid second parameter (element)."};
// For an element on the left and a colour on the right with minus, div or mod; plus and mult
// report kMsgInvalidSecond.
inline constexpr ylog_message kMsgInvalidSecondColor = {YLOG_WARN, "Invalid second parameter (color)."};
// Expects four strings, two for each side of the comparison.
inline constexpr ylog_message kMsgCannotCompare = {YLOG_WARN, "Cannot compare %s (%s) with %s (%s)."};

// Fonts.
