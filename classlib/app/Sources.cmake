# Sources of classlib/app
