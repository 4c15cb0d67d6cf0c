// Cost of evaluating typical attribute texts, with the constants of a run and
// the per-card variables in the context.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "expr/attribute.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "ymalloc.h"

namespace {

// Times tq_eval_attribute on fixed texts. Each benchmark hands its text and precision to evaluate,
// which builds a model of its own here, sets the precision, and repeats the evaluation in the
// timed loop. The model is made before that loop and freed after it, so neither is measured.
tq_main *make_model() {
  auto *main = new tq_main();
  main->default_unit = TQ_MILLIMETER;
  tq_expr_init(main);
  tq_expr_set_scalar(main, "CARD_INDEX", 7);
  tq_expr_set_element(main, "CARD", {TQ_MILLIMETER, 63}, {TQ_MILLIMETER, 88});
  return main;
}

void evaluate(benchmark::State &state, const char *text, int precision) {
  tq_main *main = make_model();
  main->expr.precision = precision;
  for (auto _ : state) {
    tq_expr_value value;
    if (tq_eval_attribute(main, text, &value, TQ_MILLIMETER) != 1) state.SkipWithError("evaluation failed");
    // Keeps the compiler from dropping an evaluation whose result is otherwise unused.
    benchmark::DoNotOptimize(value);
  }
  tq_free_main(main);
}

// With the model's values: 7 * 2 mm + 63 mm / 3 = 35 mm.
void BM_LengthExpression(benchmark::State &state) {
  evaluate(state, "$CARD_INDEX * 2mm + width($CARD) / 3", -1);
}

void BM_StringWithPrecision(benchmark::State &state) {
  evaluate(state, "\"Card \" + $CARD_INDEX + \" of \" + $DECK_TOTAL", 0);
}

void BM_PlainLength(benchmark::State &state) {
  evaluate(state, "15mm", -1);
}

}  // namespace

BENCHMARK(BM_LengthExpression);
BENCHMARK(BM_StringWithPrecision);
BENCHMARK(BM_PlainLength);
BENCHMARK_MAIN();
