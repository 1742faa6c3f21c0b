# Sources of classlib/loader
