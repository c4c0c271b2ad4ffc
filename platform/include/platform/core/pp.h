// Preprocessor helpers of the declaration macros (K8_RECORD, K8_REGISTER_CLASSES).
#pragma once

// ---- preprocessor iteration (up to 256 arguments) -------------------------
#define K8_PP_PARENS ()
#define K8_PP_EXPAND(...) K8_PP_EXPAND4(K8_PP_EXPAND4(K8_PP_EXPAND4(K8_PP_EXPAND4(__VA_ARGS__))))
#define K8_PP_EXPAND4(...) K8_PP_EXPAND3(K8_PP_EXPAND3(K8_PP_EXPAND3(K8_PP_EXPAND3(__VA_ARGS__))))
#define K8_PP_EXPAND3(...) K8_PP_EXPAND2(K8_PP_EXPAND2(K8_PP_EXPAND2(K8_PP_EXPAND2(__VA_ARGS__))))
#define K8_PP_EXPAND2(...) K8_PP_EXPAND1(K8_PP_EXPAND1(K8_PP_EXPAND1(K8_PP_EXPAND1(__VA_ARGS__))))
#define K8_PP_EXPAND1(...) __VA_ARGS__
// K8_PP_FOR_EACH(m, d, a, b, c) expands to m(d, a) m(d, b) m(d, c)
#define K8_PP_FOR_EACH(macro, data, ...) \
    __VA_OPT__(K8_PP_EXPAND(K8_PP_FOR_EACH_HELPER(macro, data, __VA_ARGS__)))
#define K8_PP_FOR_EACH_HELPER(macro, data, a1, ...) \
    macro(data, a1) __VA_OPT__(K8_PP_FOR_EACH_AGAIN K8_PP_PARENS(macro, data, __VA_ARGS__))
#define K8_PP_FOR_EACH_AGAIN() K8_PP_FOR_EACH_HELPER
#define K8_PP_CAT_(a, b) a##b
#define K8_PP_CAT(a, b) K8_PP_CAT_(a, b)

