# Sources of classlib/forms
