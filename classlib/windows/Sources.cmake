# Sources of classlib/windows
