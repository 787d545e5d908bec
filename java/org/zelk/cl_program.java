package org.zelk;

/** An OpenCL cl_program handle, owned by the Java side. */
public final class cl_program extends NativePointerObject
{
    public cl_program()
    {
    }
}
